#include "YksScoring.h"

#include "AnswerChecker.h"
#include "YksExam.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double YksScoring::r3(long double value) {
    if (!std::isfinite(value))
        return 0;
    // The shown text comes from the value's 18 significant decimal digits, rounded at the
    // third decimal with halves away from zero; the stored number is that text read back.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", value);
    const bool negative = buf[0] == '-';
    const char* p = buf + (negative ? 1 : 0);
    QByteArray digits;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.append(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // Digits up to the third decimal: those before the point (exponent + 1) and three more.
    const int keep = exponent + 4;
    if (keep < 0)
        return 0;
    long long whole = 0; // the value in thousandths
    if (keep >= digits.size()) {
        for (int i = 0; i < digits.size(); ++i)
            whole = whole * 10 + (digits.at(i) - '0');
        for (int i = static_cast<int>(digits.size()); i < keep; ++i)
            whole *= 10;
    } else {
        for (int i = 0; i < keep; ++i)
            whole = whole * 10 + (digits.at(i) - '0');
        if (digits.at(keep) >= '5')
            ++whole;
    }
    if (whole == 0)
        return 0;
    const QString text = QStringLiteral("%1%2.%3")
                             .arg(negative ? QStringLiteral("-") : QString())
                             .arg(whole / 1000)
                             .arg(whole % 1000, 3, 10, QLatin1Char('0'));
    return text.toDouble();
}

YksScores YksScoring::applyRule(const std::array<double, YksTests::kCount>& nets,
                                const std::array<int, YksTests::kCount>& ss,
                                const YksScores& previous) {
    using T = YksTests;
    YksScores s = previous;
    const auto net = [&](int t) {
        return static_cast<long double>(nets[static_cast<std::size_t>(t)]);
    };
    const auto count = [&](int t) { return ss[static_cast<std::size_t>(t)]; };
    // Net over questions on the 100..500 scale; nothing when there are no questions.
    const auto scale = [](long double netSum, int questions) -> std::optional<long double> {
        if (questions < 1)
            return std::nullopt;
        return netSum / static_cast<long double>(questions) * 400.0L + 100.0L;
    };
    if (count(T::Turkce) >= 1) {
        const auto tyt =
            scale(net(T::Turkce) + net(T::TSosyal) + net(T::TMatematik) + net(T::TFen),
                  count(T::Turkce) + count(T::TSosyal) + count(T::TMatematik) + count(T::TFen));
        if (tyt)
            s.tyt = r3(*tyt);
    }
    if (count(T::Edebiyat) >= 1) {
        // A row without any TYT reads as 0, as an empty number field does.
        const long double tyt = static_cast<long double>(s.tyt.value_or(0.0)) * 0.4L;
        const auto ayt = [&](int a, int b) -> std::optional<double> {
            const auto part = scale(net(a) + net(b), count(a) + count(b));
            if (!part)
                return std::nullopt;
            return r3(tyt + *part * 0.6L);
        };
        if (const auto v = ayt(T::Edebiyat, T::Matematik))
            s.ea = v;
        if (const auto v = ayt(T::Matematik, T::Fen))
            s.say = v;
        if (const auto v = ayt(T::Edebiyat, T::Sosyal))
            s.soz = v;
    }
    return s;
}

YksScore YksScoring::score(const YksRowInput& row, const YksExam& exam) {
    YksScore s;
    std::array<double, YksTests::kCount> nets{};
    for (std::size_t t = 0; t < s.tests.size(); ++t) {
        s.tests[t] = TestScoring::score(row.keys[t], row.answers[t], exam.dy, exam.counts[t]);
        // The question count is the one the row carries (the length of the booklet's key),
        // not necessarily the length of the key stored with the other session.
        s.tests[t].ss = row.ss[t];
        nets[t] = s.tests[t].n;
        s.topSS += s.tests[t].ss;
        s.topD += s.tests[t].d;
        s.topY += s.tests[t].y;
        s.topN += s.tests[t].n;
    }
    s.scores = applyRule(nets, row.ss, row.previous);
    return s;
}

QString YksScoring::decideBooklet(const QString& readBooklet,
                                  const std::array<QString, YksTests::kCount>& answers,
                                  const YksExam& exam) {
    QString booklet = readBooklet.trimmed();
    if (booklet.isEmpty() || booklet == QLatin1String("*")) {
        // Test by test, so that a short key never shifts the following tests' answers.
        int a = 0;
        int b = 0;
        for (int t : {YksTests::Turkce, YksTests::Sosyal, YksTests::Matematik, YksTests::Fen}) {
            const QString& given = answers[static_cast<std::size_t>(t)];
            a += AnswerChecker::matches(given, exam.key(t, QStringLiteral("A")));
            b += AnswerChecker::matches(given, exam.key(t, QStringLiteral("B")));
        }
        booklet = b > a ? QStringLiteral("B") : QStringLiteral("A");
    }
    if (booklet != QLatin1String("B"))
        booklet = QStringLiteral("A");
    if (booklet == QLatin1String("B") && exam.bookletBBlank())
        booklet = QStringLiteral("A");
    return booklet;
}
