/*
 * Maps YKSSONUC fields to scoring input and back through getter and setter callbacks, so one
 * mapping serves both a read record and a row being written. Each test's fields are named from its
 * prefix: the prefix plus DCevap is the key, plus Cevap the answers and plus SS the question
 * count.
 */
#include "YksResultWriter.h"

namespace {
std::optional<double> number(const QVariant& v) {
    // Invalid and null values give nothing, and so does a value that does not convert, so an empty
    // score field is never read as 0.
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
        // A null or non-numeric SS converts to 0.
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
        std::vector<QString> subjects;
        for (const YksSubject& u : tests[t].subjects)
            subjects.push_back(u.result);
        TestScoring::write(set, tests[t].prefix, subjects, s.tests[t]);
    }
    set(QStringLiteral("TopSS"), s.topSS);
    set(QStringLiteral("TopD"), s.topD);
    set(QStringLiteral("TopY"), s.topY);
    set(QStringLiteral("TopN"), s.topN);
    const std::pair<const char*, const std::optional<double>*> scores[] = {{"TYT", &s.scores.tyt},
                                                                           {"EA", &s.scores.ea},
                                                                           {"SAY", &s.scores.say},
                                                                           {"SOZ", &s.scores.soz}};
    // Scores without a value get no set call at all, so their fields are not written here.
    for (const auto& [field, value] : scores)
        if (*value)
            set(QString::fromLatin1(field), **value);
}
