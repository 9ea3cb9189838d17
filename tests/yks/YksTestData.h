#pragma once

// Shared fixtures of the YKS tests: YKS exams in a fresh data folder and webcam pictures of
// filled YKS sheets of either session (students and sheet drawing as in the YGS tests).

#include "Query.h"
#include "YgsTestData.h"
#include "YksTests.h"

#include <QDate>
#include <array>

namespace ykstest {

using ygstest::addStudent;
using ygstest::firstNumber;
using ygstest::Marks;
using ygstest::pattern;
using ygstest::resultRow;
using ygstest::Student;

// Keys of one booklet in YksTests order: Türkçe, T. Sosyal, Temel Matematik, T. Fen,
// Edebiyat, Sosyal, Matematik, Fen.
using Keys = std::array<QString, YksTests::kCount>;

// Full-length keys cycling through the letters from `offset`.
inline Keys fullKeys(int offset) {
    Keys k;
    for (std::size_t t = 0; t < k.size(); ++t)
        k[t] = pattern(offset, YksTests::all()[t].width);
    return k;
}

// The nineteen sub-subject counts in YksTests order: the class-11 defaults.
using Counts = std::array<int, YksTests::kSubjects>;
inline Counts defaultCounts() {
    return {5, 5, 5, 5, 7, 7, 6, 24, 10, 6, 11, 11, 12, 6, 40, 0, 14, 13, 13};
}

inline void addExam(TDM& dm, int sinif, const QString& code, const Keys& a, const Keys& b = {},
                    const Counts& counts = defaultCounts(), int dy = 4) {
    QStringList fields = {QStringLiteral("SinavKD"), QStringLiteral("SinavAd"),
                          QStringLiteral("SnvTar"), QStringLiteral("Sinif"), QStringLiteral("DY")};
    QVariantList values = {code, code + QStringLiteral(" DENEMESİ"),
                           QDate(2026, 12, 1).toString(Qt::ISODate), sinif, dy};
    const auto& tests = YksTests::all();
    for (std::size_t t = 0; t < tests.size(); ++t) {
        fields << tests[t].keyA << tests[t].keyB;
        values << a[t] << b[t];
    }
    const auto subjects = YksTests::subjects();
    for (std::size_t s = 0; s < subjects.size(); ++s) {
        fields << subjects[s].examCount;
        values << counts[s];
    }
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral(":v%1").arg(i);
    Query q(dm.database());
    q.add(QStringLiteral("Insert Into YKSSNV (%1) Values (%2)")
              .arg(fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int i = 0; i < fields.size(); ++i)
        q.bindValue(marks[i], values[i]);
    q.execute();
    dm.TYKSSNV()->refresh();
}

// A filled YKS sheet of one session: `blocks` are blocks 1 to 4 (the session's four tests).
inline Marks sheet(int number, QChar booklet, const std::array<QString, 4>& blocks) {
    Marks m;
    m.number = number;
    m.booklet = booklet;
    m.answers = blocks;
    return m;
}

inline SheetRenderer::Sheet part(bool tyt) {
    return tyt ? SheetRenderer::Sheet::YksPart1 : SheetRenderer::Sheet::YksPart2;
}

} // namespace ykstest
