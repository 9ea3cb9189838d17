/*
 * Writes small, fully known YGS and YKS data sets into a TDM's database, so tests can predict
 * every row, net and score. insert() builds a parameterised insert from a field map. addExam,
 * addStudent and addResult shape the rows of the definition, student and result tables. addResult
 * derives the answer, key and check strings and the nets from each test's counts. fillYgs, fillYks
 * and fillYksClass compose these, then refresh the TDM's tables so the new rows show.
 */
#pragma once

// Small YGS and YKS data folders for the report tests, the benchmark and the screenshots:
// exam definitions, students and result rows written straight into the tables.

#include "Database.h"
#include "Query.h"
#include "TDM.h"
#include "Table.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

namespace examtest {

// Names and placeholders come from the same ordered map, so the nth column always meets the nth
// placeholder. Each value is then bound by its name.
inline void insert(TDM& dm, const QString& table, const QVariantMap& values) {
    QStringList names, marks;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        names << it.key();
        marks << QLatin1Char(':') + it.key();
    }
    Query q(dm.database());
    q.add(QStringLiteral("Insert Into %1 (%2) Values (%3)")
              .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bindValue(it.key(), it.value());
    q.execute();
}

// All exam definitions share one date; only class, code and name tell them apart.
inline void addExam(TDM& dm, const QString& table, int sinif, const QString& code,
                    const QString& name) {
    insert(dm, table,
           {{QStringLiteral("SinavKD"), code},
            {QStringLiteral("SinavAd"), name},
            {QStringLiteral("SnvTar"), QDate(2026, 11, 20)},
            {QStringLiteral("Sinif"), sinif}});
}

inline void addStudent(TDM& dm, int no, int sinif, const QString& sube, const QString& ad,
                       const QString& soyad) {
    // The class is stored as text in the student table, while result rows store it as a number.
    insert(dm, QStringLiteral("Ogrenci"),
           {{QStringLiteral("OgrNo"), no},
            {QStringLiteral("Sinif"), QString::number(sinif)},
            {QStringLiteral("Sube"), sube},
            {QStringLiteral("Ad"), ad},
            {QStringLiteral("Soyad"), soyad}});
}

// One test of a result: questions, right, wrong; the strings are made to match.
struct TestCounts {
    // Field-name prefix of the test in the result table, such as "T" or "M". It is prepended to
    // Cevap, DCevap, Kontrol, SS, D, Y and N.
    QString prefix;
    int ss = 0;
    int d = 0;
    int y = 0;
};

// A result row: identity, booklet, tests and scores. Net = D - Y/4.
struct Result {
    QString exam;
    int no = 0;
    int sinif = 10;
    QString sube;
    QString ad;
    QString soyad;
    // Booklet; the detail analysis filters on it.
    QString kt = QStringLiteral("A");
    QList<TestCounts> tests;
    // Score columns written as given, for example "YGS3" with 310.5.
    QList<QPair<QString, double>> scores;
};

inline double net(const TestCounts& t) {
    // Four wrong answers cost one right one. For example, 30 right and 4 wrong give 29.
    return t.d - t.y / 4.0;
}

inline void addResult(TDM& dm, const QString& table, const Result& r,
                      const QString& examName = {}) {
    // Without an explicit name, the exam name is the code followed by " DENEMESİ".
    QVariantMap v{{QStringLiteral("SinavKd"), r.exam},
                  {QStringLiteral("Sinavad"),
                   examName.isEmpty() ? r.exam + QStringLiteral(" DENEMESİ") : examName},
                  {QStringLiteral("OgrNo"), r.no},
                  {QStringLiteral("AD"), r.ad},
                  {QStringLiteral("Soyad"), r.soyad},
                  {QStringLiteral("Sinif"), r.sinif},
                  {QStringLiteral("Sube"), r.sube},
                  {QStringLiteral("KT"), r.kt}};
    double total = 0;
    for (const TestCounts& t : r.tests) {
        // Key "ABCDE..." ; right answers upper case, wrong ones another letter in lower case.
        QString key, answers, check;
        // The key cycles A to E. Right answers copy the key; wrong ones take the lower-case letter
        // one step on, so they never match; blanks are a space. With 40 questions, 30 right and 4
        // wrong, the check string is 30 D, then 4 Y, then 6 B. A test of 0 questions gives three
        // empty strings.
        for (int i = 0; i < t.ss; ++i) {
            const QChar k = QChar(QLatin1Char("ABCDE"[i % 5]));
            key += k;
            if (i < t.d) {
                answers += k;
                check += QLatin1Char('D');
            } else if (i < t.d + t.y) {
                answers += QChar(QLatin1Char("bcdea"[i % 5]));
                check += QLatin1Char('Y');
            } else {
                answers += QLatin1Char(' ');
                check += QLatin1Char('B');
            }
        }
        v.insert(t.prefix + QStringLiteral("Cevap"), answers);
        v.insert(t.prefix + QStringLiteral("DCevap"), key);
        v.insert(t.prefix + QStringLiteral("Kontrol"), check);
        v.insert(t.prefix + QStringLiteral("SS"), t.ss);
        v.insert(t.prefix + QStringLiteral("D"), t.d);
        v.insert(t.prefix + QStringLiteral("Y"), t.y);
        v.insert(t.prefix + QStringLiteral("N"), net(t));
        total += net(t);
    }
    // The total net is the sum of the tests' nets, using the same rule as each column.
    v.insert(QStringLiteral("TopN"), total);
    for (const auto& s : r.scores)
        v.insert(s.first, s.second);
    insert(dm, table, v);
}

// YGS: class 10 exams Y1 and Y2 and class 11 exam Y9; five class-10 students in branches
// A, B and C with results of Y1 (and two of them of Y2), one class-11 result.
inline void fillYgs(TDM& dm) {
    const QString table = QStringLiteral("YGSSONUC");
    addExam(dm, QStringLiteral("YGSSNV"), 10, QStringLiteral("Y1"),
            QStringLiteral("1. YGS DENEMESİ"));
    addExam(dm, QStringLiteral("YGSSNV"), 10, QStringLiteral("Y2"),
            QStringLiteral("2. YGS DENEMESİ"));
    addExam(dm, QStringLiteral("YGSSNV"), 11, QStringLiteral("Y9"),
            QStringLiteral("11. SINIF YGS"));
    struct S {
        int no;
        const char* sube;
        const char* ad;
        const char* soyad;
        const char* kt;
        int td, fd;
        double ygs3;
    };
    // The T and F right answers and YGS3 vary by student to give distinct sort orders; the S and M
    // counts are the same for every student.
    const S students[] = {{101, "A", "Zeynep", "Acar", "A", 30, 20, 310.5},
                          {102, "A", "Ahmet", "Yılmaz", "B", 20, 35, 355.25},
                          {103, "B", "Mehmet", "Çelik", "A", 25, 10, 280.0},
                          {104, "B", "Ayşe", "Demir", "B", 35, 15, 330.75},
                          {105, "C", "Can", "Şahin", "A", 10, 25, 240.0}};
    for (const S& s : students) {
        addStudent(dm, s.no, 10, QString::fromUtf8(s.sube), QString::fromUtf8(s.ad),
                   QString::fromUtf8(s.soyad));
        Result r{QStringLiteral("Y1"),
                 s.no,
                 10,
                 QString::fromUtf8(s.sube),
                 QString::fromUtf8(s.ad),
                 QString::fromUtf8(s.soyad),
                 QString::fromUtf8(s.kt),
                 {{QStringLiteral("T"), 40, s.td, 4},
                  {QStringLiteral("S"), 40, 20, 8},
                  {QStringLiteral("M"), 40, 15, 5},
                  {QStringLiteral("F"), 40, s.fd, 4}},
                 {}};
        // Only YGS3 comes from the table; the other scores are 200 plus the student number plus
        // the score's index, so each one differs.
        for (int i = 1; i <= 6; ++i)
            r.scores.append({QStringLiteral("YGS%1").arg(i), i == 3 ? s.ygs3 : 200.0 + s.no + i});
        addResult(dm, table, r, QStringLiteral("1. YGS DENEMESİ"));
        // Only 101 and 102 also sit Y2, with 5 fewer Türkçe right answers and every score 10
        // lower.
        if (s.no <= 102) {
            r.exam = QStringLiteral("Y2");
            r.tests[0].d = s.td - 5;
            for (auto& sc : r.scores)
                sc.second -= 10;
            addResult(dm, table, r, QStringLiteral("2. YGS DENEMESİ"));
        }
    }
    // A class-11 result, so class-10 reports can be shown to leave it out.
    Result other{QStringLiteral("Y9"),
                 201,
                 11,
                 QStringLiteral("A"),
                 QStringLiteral("Elif"),
                 QStringLiteral("Kaya"),
                 QStringLiteral("A"),
                 {{QStringLiteral("T"), 40, 30, 2}},
                 {{QStringLiteral("YGS1"), 300.0}}};
    addStudent(dm, 201, 11, QStringLiteral("A"), QStringLiteral("Elif"), QStringLiteral("Kaya"));
    addResult(dm, table, other, QStringLiteral("11. SINIF YGS"));
    // The rows went in through separate queries; refreshing lets the TDM's tables show them.
    dm.TYGSSNV()->refresh();
    dm.TYGSSONUC()->refresh();
    dm.TOgrenci()->refresh();
}

// YKS: class 12 exams K1 and K2; four students in branches A and B. Student 303 left the
// Edebiyat test out of a booklet without questions there (ESS 0).
inline void fillYks(TDM& dm) {
    const QString table = QStringLiteral("YKSSONUC");
    addExam(dm, QStringLiteral("YKSSNV"), 12, QStringLiteral("K1"),
            QStringLiteral("1. YKS DENEMESİ"));
    addExam(dm, QStringLiteral("YKSSNV"), 12, QStringLiteral("K2"),
            QStringLiteral("2. YKS DENEMESİ"));
    struct S {
        int no;
        const char* sube;
        const char* ad;
        const char* soyad;
        const char* kt;
        int md, ess;
        double tyt;
    };
    // SAY follows the Matematik right answers (320 plus md). Student 303 has ess 0, so its
    // Edebiyat test has no questions and no right or wrong answers.
    const S students[] = {{301, "A", "Deniz", "Arslan", "A", 30, 40, 410.0},
                          {302, "A", "Burak", "Öztürk", "B", 20, 40, 455.5},
                          {303, "B", "Selin", "Kara", "A", 25, 0, 390.25},
                          {304, "B", "Umut", "Bulut", "A", 12, 40, 470.0}};
    for (const S& s : students) {
        addStudent(dm, s.no, 12, QString::fromUtf8(s.sube), QString::fromUtf8(s.ad),
                   QString::fromUtf8(s.soyad));
        Result r{QStringLiteral("K1"),
                 s.no,
                 12,
                 QString::fromUtf8(s.sube),
                 QString::fromUtf8(s.ad),
                 QString::fromUtf8(s.soyad),
                 QString::fromUtf8(s.kt),
                 {{QStringLiteral("T"), 40, 28, 4},
                  {QStringLiteral("TS"), 20, 12, 4},
                  {QStringLiteral("TM"), 40, 22, 6},
                  {QStringLiteral("TF"), 20, 10, 2},
                  {QStringLiteral("E"), s.ess, s.ess ? 20 : 0, s.ess ? 8 : 0},
                  {QStringLiteral("S"), 40, 18, 6},
                  {QStringLiteral("M"), 40, s.md, 4},
                  {QStringLiteral("F"), 40, 15, 5}},
                 {{QStringLiteral("TYT"), s.tyt},
                  {QStringLiteral("EA"), 300.0 + s.no % 10},
                  {QStringLiteral("SAY"), 320.0 + s.md},
                  {QStringLiteral("SOZ"), 280.0 + s.no % 7}}};
        addResult(dm, table, r, QStringLiteral("1. YKS DENEMESİ"));
        r.exam = QStringLiteral("K2");
        // K2 repeats K1 for every student, with TYT 20 lower.
        r.scores[0].second -= 20;
        addResult(dm, table, r, QStringLiteral("2. YKS DENEMESİ"));
    }
    dm.TYKSSNV()->refresh();
    dm.TYKSSONUC()->refresh();
    dm.TOgrenci()->refresh();
}

// A school year's YKS exam: `count` class-12 students in branches A to F with results of
// exam K1, written in one transaction.
inline void fillYksClass(TDM& dm, int count) {
    static const char* const names[] = {"Ali",  "Ayşe", "Mehmet", "Zeynep", "Can",   "Elif",
                                        "Emre", "Şule", "Oğuz",   "İrem",   "Barış", "Gül"};
    static const char* const surnames[] = {"Yılmaz", "Kaya",   "Demir", "Şahin",  "Çelik",
                                           "Yıldız", "Öztürk", "Aydın", "Arslan", "Doğan"};
    // One transaction around every insert; the commit comes before the tables are refreshed.
    dm.database()->transaction();
    addExam(dm, QStringLiteral("YKSSNV"), 12, QStringLiteral("K1"),
            QStringLiteral("1. YKS DENEMESİ"));
    for (int i = 0; i < count; ++i) {
        const int no = 1000 + i;
        // Branches cycle A to F and first names cycle through twelve. The surname changes every
        // twelve students and cycles through ten. For example, i = 13 gives branch B, Ayşe Kaya.
        const QString sube = QString(QChar(u'A' + i % 6));
        const QString ad = QString::fromUtf8(names[i % 12]);
        const QString soyad = QString::fromUtf8(surnames[(i / 12) % 10]);
        addStudent(dm, no, 12, sube, ad, soyad);
        // k runs from 0 to 16. For example, i = 13 gives 481 % 17 = 5. Right answers grow with k
        // and Türkçe wrong answers shrink with it: 20 + 16 right and 10 - 8 wrong still fit in 40
        // questions.
        const int k = (i * 37) % 17;
        Result r{QStringLiteral("K1"),
                 no,
                 12,
                 sube,
                 ad,
                 soyad,
                 i % 2 ? QStringLiteral("B") : QStringLiteral("A"),
                 {{QStringLiteral("T"), 40, 20 + k, 10 - k / 2},
                  {QStringLiteral("TS"), 20, 8 + k / 2, 4},
                  {QStringLiteral("TM"), 40, 15 + k, 8},
                  {QStringLiteral("TF"), 20, 6 + k / 3, 5},
                  {QStringLiteral("E"), 40, 18 + k, 6},
                  {QStringLiteral("S"), 40, 14 + k, 9},
                  {QStringLiteral("M"), 40, 10 + k, 12},
                  {QStringLiteral("F"), 40, 9 + k, 11}},
                 {{QStringLiteral("TYT"), 250.0 + 7.5 * k},
                  {QStringLiteral("EA"), 240.0 + 6.25 * k},
                  {QStringLiteral("SAY"), 230.0 + 8.0 * k},
                  {QStringLiteral("SOZ"), 220.0 + 5.5 * k}}};
        addResult(dm, QStringLiteral("YKSSONUC"), r, QStringLiteral("1. YKS DENEMESİ"));
    }
    dm.database()->commit();
    dm.TYKSSNV()->refresh();
    dm.TYKSSONUC()->refresh();
    dm.TOgrenci()->refresh();
}

} // namespace examtest
