#pragma once

// Shared fixtures of the YGS tests: a fresh data folder with a register, YGS exams with their
// formula rows, and webcam pictures of filled YGS (and YKS) sheets.

#include "CaptureSimulator.h"
#include "Query.h"
#include "SheetRenderer.h"
#include "TDM.h"
#include "Table.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <opencv2/imgcodecs.hpp>

namespace ygstest {

struct Student {
    int no;
    QString sinif;
    QString sube;
    QString ad;
    QString soyad;
};

inline void addStudent(TDM& dm, const Student& s) {
    Table& t = *dm.TOgrenci();
    t.append();
    t.setValue(QStringLiteral("OgrNo"), s.no);
    t.setValue(QStringLiteral("Sinif"), s.sinif);
    t.setValue(QStringLiteral("Sube"), s.sube);
    t.setValue(QStringLiteral("Ad"), s.ad);
    t.setValue(QStringLiteral("Soyad"), s.soyad);
    t.post();
}

// Keys in the order Türkçe, Sosyal, Matematik, Fen.
using Keys = std::array<QString, 4>;

// Sub-subject counts in the exam table's order: Dil, Edebiyat, Tarih, Coğrafya, Felsefe, Din,
// Matematik, Geometri, Fizik, Kimya, Biyoloji.
using Counts = std::array<int, 11>;
inline Counts standardCounts() {
    return {30, 10, 15, 12, 8, 5, 30, 10, 14, 13, 13};
}

inline void addExam(TDM& dm, int sinif, const QString& code, const Keys& a, const Keys& b = {},
                    const Counts& counts = standardCounts(), int dy = 4) {
    Table& t = *dm.TYGSSNV();
    t.append();
    t.setValue(QStringLiteral("SinavKD"), code);
    t.setValue(QStringLiteral("SinavAd"), code + QStringLiteral(" DENEMESİ"));
    t.setValue(QStringLiteral("SnvTar"), QDate(2026, 12, 1));
    t.setValue(QStringLiteral("Sinif"), sinif);
    const char* keyFields[4][2] = {{"TACevap", "TBCevap"},
                                   {"SACevap", "SBCevap"},
                                   {"MACevap", "MBCevap"},
                                   {"FACevap", "FBCevap"}};
    for (int i = 0; i < 4; ++i) {
        t.setValue(QLatin1String(keyFields[i][0]), a[static_cast<std::size_t>(i)]);
        t.setValue(QLatin1String(keyFields[i][1]), b[static_cast<std::size_t>(i)]);
    }
    const char* countFields[] = {"DilAnlatimSS", "EdebiyatSS", "TarihSS", "CogSS",
                                 "FelsefeSS",    "DinSS",      "MatSS",   "GeoSS",
                                 "FizSS",        "KimSS",      "BioSS"};
    for (int i = 0; i < 11; ++i)
        t.setValue(QLatin1String(countFields[i]), counts[static_cast<std::size_t>(i)]);
    t.setValue(QStringLiteral("DY"), dy);
    t.post();
}

// One formula row: Taban, TK, SK, MK, FK.
using Row = std::array<double, 5>;

// The six formula rows (YGS 1 to 6) the tests score with.
inline QList<Row> exampleFormulas() {
    return {{100, 3.3, 1.7, 3.3, 1.7}, {100, 3.0, 2.0, 3.0, 2.0}, {100, 4.0, 3.0, 2.0, 1.0},
            {100, 2.0, 4.0, 2.0, 2.0}, {100, 2.5, 2.5, 2.5, 2.5}, {100, 1.0, 1.0, 4.0, 4.0}};
}

inline void addFormulas(TDM& dm, int sinif, const QString& code, const QList<Row>& rows) {
    for (int n = 0; n < rows.size(); ++n) {
        Query q(dm.database());
        q.add(QStringLiteral("Insert Into YGSSNVFORMUL (Sinavkd, Sinif, sira, Ad, Taban, TK, SK, "
                             "MK, FK) Values (:k, :s, :n, :ad, :t, :tk, :sk, :mk, :fk)"));
        q.bindValue(QStringLiteral(":k"), code);
        q.bindValue(QStringLiteral(":s"), sinif);
        q.bindValue(QStringLiteral(":n"), n + 1);
        q.bindValue(QStringLiteral(":ad"), QStringLiteral("YGS%1").arg(n + 1));
        q.bindValue(QStringLiteral(":t"), rows[n][0]);
        q.bindValue(QStringLiteral(":tk"), rows[n][1]);
        q.bindValue(QStringLiteral(":sk"), rows[n][2]);
        q.bindValue(QStringLiteral(":mk"), rows[n][3]);
        q.bindValue(QStringLiteral(":fk"), rows[n][4]);
        q.execute();
    }
    dm.TYGSSNVFORMUL()->refresh();
}

// The student's row of the result `table`, field names upper case (empty when there is
// none); within the class and the exam when they are given.
inline QVariantMap resultRow(TDM& dm, const QString& table, int number, int sinif = 0,
                             const QString& code = {}) {
    Query q(dm.database());
    q.add(QStringLiteral("Select * From %1 Where OgrNo = :n").arg(table));
    if (sinif != 0)
        q.add(QStringLiteral("And Sinif = :s"));
    if (!code.isEmpty())
        q.add(QStringLiteral("And SinavKd = :k"));
    q.bindValue(QStringLiteral(":n"), number);
    if (sinif != 0)
        q.bindValue(QStringLiteral(":s"), sinif);
    if (!code.isEmpty())
        q.bindValue(QStringLiteral(":k"), code);
    q.open();
    QVariantMap m;
    if (q.eof())
        return m;
    for (const FieldDef& f : q.fieldDefs())
        m.insert(f.name.toUpper(), q.value(f.name));
    return m;
}

// The first value `sql` gives, as a number (0 without rows).
inline int firstNumber(TDM& dm, const QString& sql) {
    Query q(dm.database());
    q.add(sql);
    q.open();
    return q.eof() ? 0 : q.valueAt(0, 0).toInt();
}

// One field of the exam `code` of the class in `examTable` set, as the definitions window
// would after the results were stored.
inline void setExamField(TDM& dm, const QString& examTable, const QString& code, int sinif,
                         const QString& field, const QVariant& value) {
    Query q(dm.database());
    q.add(QStringLiteral("Update %1 Set %2 = :v Where SinavKD = :k And Sinif = :s")
              .arg(examTable, field));
    q.bindValue(QStringLiteral(":v"), value);
    q.bindValue(QStringLiteral(":k"), code);
    q.bindValue(QStringLiteral(":s"), sinif);
    q.execute();
}

// What the student marked: the number, the booklet ('A', 'B', ' ' none, '*' both) and the
// four tests ("ABCDE", ' ' blank, '*' two marks: A and B).
struct Marks {
    int number = 0;
    QChar booklet = QLatin1Char('A');
    std::array<QString, 4> answers;
};

inline SheetRenderer::Content content(SheetRenderer::Sheet sheet, const Marks& m) {
    SheetRenderer::Content c;
    const bool yks = sheet != SheetRenderer::Sheet::Ygs;
    const QString num = QString::number(m.number).rightJustified(5, QLatin1Char('0'));
    auto mark = [&c](const QString& field, int item, int choice) {
        SheetRenderer::Mark k;
        k.field = field;
        k.item = item;
        k.choice = choice;
        k.grey = 40;
        c.marks.append(k);
    };
    for (int i = 0; i < 5; ++i)
        mark(QStringLiteral("number"), i, num.at(i).digitValue());
    const QString booklets = QStringLiteral("B  A");
    if (m.booklet == QLatin1Char('*')) {
        mark(QStringLiteral("booklet"), 0, 0);
        mark(QStringLiteral("booklet"), 0, 3);
    } else if (m.booklet != QLatin1Char(' ')) {
        mark(QStringLiteral("booklet"), 0, booklets.indexOf(m.booklet));
    }
    const QStringList fields =
        yks ? QStringList{QStringLiteral("block1"), QStringLiteral("block2"),
                          QStringLiteral("block3"), QStringLiteral("block4")}
            : QStringList{QStringLiteral("turkce"), QStringLiteral("sosyal"),
                          QStringLiteral("matematik"), QStringLiteral("fen")};
    const QString choices = QStringLiteral("EDCBA");
    for (int t = 0; t < 4; ++t) {
        const QString& a = m.answers[static_cast<std::size_t>(t)];
        for (int q = 0; q < a.size() && q < 40; ++q) {
            const QChar ch = a.at(q);
            if (ch == QLatin1Char('*')) {
                mark(fields[t], q, choices.indexOf(QLatin1Char('A')));
                mark(fields[t], q, choices.indexOf(QLatin1Char('B')));
            } else if (ch != QLatin1Char(' ')) {
                mark(fields[t], q, choices.indexOf(ch.toUpper()));
            }
        }
    }
    return c;
}

// A 1280x720 webcam picture of the filled sheet.
inline cv::Mat photograph(const Marks& m, std::uint32_t seed = 7,
                          SheetRenderer::Sheet sheet = SheetRenderer::Sheet::Ygs) {
    CaptureSimulator sim(seed);
    CaptureSimulator::Sample s;
    s.sheet = sheet;
    s.content = content(sheet, m);
    sim.capture(s, CaptureSimulator::conditions(QStringLiteral("nominal-1280")));
    return s.frame;
}

inline QString writeSheet(const QString& dir, const QString& name, const Marks& m,
                          std::uint32_t seed = 7,
                          SheetRenderer::Sheet sheet = SheetRenderer::Sheet::Ygs) {
    const QString path = dir + QLatin1Char('/') + name;
    cv::imwrite(path.toStdString(), photograph(m, seed, sheet));
    return path;
}

// 40 characters cycling through the letters from `offset`.
inline QString pattern(int offset, int length = 40) {
    QString s;
    for (int i = 0; i < length; ++i)
        s += QLatin1Char("ABCDE"[(i + offset) % 5]);
    return s;
}

} // namespace ygstest
