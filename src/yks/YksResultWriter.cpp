#include "YksResultWriter.h"

namespace {
std::optional<double> number(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}
} // namespace

YksRowInput YksResultWriter::read(const Getter& get) {
    YksRowInput row;
    const auto& tests = YksTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        const QString& p = tests[t].prefix;
        row.keys[t] = get(p + QStringLiteral("DCevap")).toString();
        row.answers[t] = get(p + QStringLiteral("Cevap")).toString();
        row.ss[t] = get(p + QStringLiteral("SS")).toInt();
    }
    row.previous.tyt = number(get(QStringLiteral("TYT")));
    row.previous.ea = number(get(QStringLiteral("EA")));
    row.previous.say = number(get(QStringLiteral("SAY")));
    row.previous.soz = number(get(QStringLiteral("SOZ")));
    return row;
}

void YksResultWriter::write(const Setter& set, const YksScore& s) {
    const auto& tests = YksTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        const QString& p = tests[t].prefix;
        const TestScore& r = s.tests[t];
        set(p + QStringLiteral("DCevap"), r.key);
        set(p + QStringLiteral("Cevap"), r.answers);
        set(p + QStringLiteral("Kontrol"), r.check);
        set(p + QStringLiteral("SS"), r.ss);
        set(p + QStringLiteral("D"), r.d);
        set(p + QStringLiteral("Y"), r.y);
        set(p + QStringLiteral("N"), r.n);
        for (std::size_t j = 0; j < tests[t].subjects.size() && j < r.subjects.size(); ++j) {
            const QString& q = tests[t].subjects[j].result;
            const SubjectScore& u = r.subjects[j];
            set(q + QStringLiteral("SS"), u.ss);
            set(q + QStringLiteral("D"), u.d);
            set(q + QStringLiteral("Y"), u.y);
            set(q + QStringLiteral("N"), u.n);
        }
    }
    set(QStringLiteral("TopSS"), s.topSS);
    set(QStringLiteral("TopD"), s.topD);
    set(QStringLiteral("TopY"), s.topY);
    set(QStringLiteral("TopN"), s.topN);
    const std::pair<const char*, const std::optional<double>*> scores[] = {{"TYT", &s.scores.tyt},
                                                                           {"EA", &s.scores.ea},
                                                                           {"SAY", &s.scores.say},
                                                                           {"SOZ", &s.scores.soz}};
    for (const auto& [field, value] : scores)
        if (*value)
            set(QString::fromLatin1(field), **value);
}
