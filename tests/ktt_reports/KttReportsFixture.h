/*
 * Each helper appends one row to a TDM table, sets its fields and posts it, and addExam also
 * returns the posted definition read back as a KttExam. fillSchool adds the students first and
 * then the three exam definitions. It then has one KttSheetScorer store every sheet against the
 * KttExam values that addExam returned.
 */
#pragma once

// A data folder with KTT results for the report tests: students, exam definitions, and
// results either scored by the KTT scorer (as the reading window stores them) or written
// row by row where a test needs exact scores.

#include "KttExam.h"
#include "KttSheetScorer.h"
#include "TDM.h"
#include "Table.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace kttreports {

inline void addStudent(TDM& dm, int no, const QString& sinif, const QString& sube,
                       const QString& ad, const QString& soyad) {
    Table& t = *dm.TOgrenci();
    t.append();
    t.setValue(QStringLiteral("OgrNo"), no);
    t.setValue(QStringLiteral("Sinif"), sinif);
    t.setValue(QStringLiteral("Sube"), sube);
    t.setValue(QStringLiteral("Ad"), ad);
    t.setValue(QStringLiteral("Soyad"), soyad);
    t.post();
}

// An empty keyB gives a one-booklet exam. The name pattern, the date and a DY of 4 are the same
// for every exam.
inline KttExam addExam(TDM& dm, const QString& lesson, const QString& code, const QString& keyA,
                       const QString& keyB = {}, double maxPuan = 100) {
    Table& t = *dm.TSnvTanim();
    t.append();
    t.setValue(QStringLiteral("Ders"), lesson);
    t.setValue(QStringLiteral("SinavKd"), code);
    t.setValue(QStringLiteral("SinavAdi"), code + QStringLiteral(" DENEMESİ"));
    t.setValue(QStringLiteral("SinavTar"), QDate(2026, 12, 1));
    t.setValue(QStringLiteral("CevapA"), keyA);
    t.setValue(QStringLiteral("CevapB"), keyB);
    t.setValue(QStringLiteral("DY"), 4);
    t.setValue(QStringLiteral("MaxPuan"), maxPuan);
    t.post();
    return *KttExam::find(dm, lesson, code);
}

// A result row exactly as given (the scorer would compute the counts itself).
struct Result {
    QString exam;
    QString lesson;
    int no;
    QString sinif;
    QString sube;
    double puan;
    QString booklet = QStringLiteral("A");
    QString answers = {};
    QString key = {};
};

inline void addResult(TDM& dm, const Result& r) {
    Table& t = *dm.TSnvSonuc();
    t.append();
    t.setValue(QStringLiteral("SinavKd"), r.exam);
    // The names are built from the number, so result 105 reads Ad105 Soyad105.
    t.setValue(QStringLiteral("SinavAd"), r.exam + QStringLiteral(" DENEMESİ"));
    t.setValue(QStringLiteral("Ders"), r.lesson);
    t.setValue(QStringLiteral("OgrNo"), r.no);
    t.setValue(QStringLiteral("Ad"), QStringLiteral("Ad%1").arg(r.no));
    t.setValue(QStringLiteral("Soyad"), QStringLiteral("Soyad%1").arg(r.no));
    t.setValue(QStringLiteral("Sinif"), r.sinif);
    t.setValue(QStringLiteral("Sube"), r.sube);
    t.setValue(QStringLiteral("KT"), r.booklet);
    t.setValue(QStringLiteral("Cevap"), r.answers);
    t.setValue(QStringLiteral("DCevap"), r.key);
    // SS is the key's length, and Puan and Yuzde both take r.puan. D and Y are not written.
    t.setValue(QStringLiteral("SS"), r.key.size());
    t.setValue(QStringLiteral("Puan"), r.puan);
    t.setValue(QStringLiteral("Yuzde"), r.puan);
    t.post();
}

// A school's small exam set, scored by the KTT scorer: two lessons, three exams, twelve
// students in two classes and three branches.
inline void fillSchool(TDM& dm) {
    const QString names[] = {QStringLiteral("Ayşe"),   QStringLiteral("Mehmet"),
                             QStringLiteral("Zeynep"), QStringLiteral("Emre"),
                             QStringLiteral("Elif"),   QStringLiteral("Can")};
    const QString surnames[] = {QStringLiteral("Yılmaz"), QStringLiteral("Kaya"),
                                QStringLiteral("Demir"),  QStringLiteral("Çelik"),
                                QStringLiteral("Şahin"),  QStringLiteral("Öztürk")};
    // Students 101 to 108 are in class 10 and 109 to 112 in class 11, and branches cycle A, B, C.
    // For example, i = 7 gives number 108, class 10, branch B, Mehmet Öztürk.
    for (int i = 0; i < 12; ++i)
        addStudent(dm, 101 + i, i < 8 ? QStringLiteral("10") : QStringLiteral("11"),
                   QString(QChar(u'A' + i % 3)), names[i % 6], surnames[(i * 5) % 6]);
    const QString key25 = QStringLiteral("ABCDEABCDEABCDEABCDEABCDE");
    const QString keyB25 = QStringLiteral("EDCBAEDCBAEDCBAEDCBAEDCBA");
    const KttExam m1 =
        addExam(dm, QStringLiteral("MATEMATİK"), QStringLiteral("MAT-1"), key25, keyB25);
    const KttExam m2 =
        addExam(dm, QStringLiteral("MATEMATİK"), QStringLiteral("MAT-2"), key25, keyB25, 25);
    const KttExam f1 = addExam(dm, QStringLiteral("FİZİK"), QStringLiteral("FİZ-1"), key25 + key25);
    KttSheetScorer scorer(dm);
    for (int i = 0; i < 12; ++i) {
        // i = 3, 7 and 11 (students 104, 108 and 112) take booklet B.
        const QString booklet = i % 4 == 3 ? QStringLiteral("B") : QStringLiteral("A");
        QString answers = booklet == QLatin1String("A") ? key25 : keyB25;
        // Question q changes when (7q + 3i) % 10 < i % 6, so students 101 and 107 answer
        // everything right. For i = 1 questions 2, 12 and 22 change: (q + i) % 4 makes questions 2
        // and 22 a wrong C and question 12 a blank.
        for (int q = 0; q < 25; ++q)
            if ((q * 7 + i * 3) % 10 < i % 6)
                answers[q] = (q + i) % 4 == 0 ? QLatin1Char(' ') : QLatin1Char('C');
        const QString no = QString::number(101 + i);
        scorer.store(no, booklet, answers, m1);
        // MAT-2 receives the same marks, in lower case.
        scorer.store(no, booklet, answers.toLower(), m2);
        // FİZ-1 is always booklet A: 20 of the marks, then the key's last five letters, then all
        // 25 marks again, 50 characters in all.
        scorer.store(no, QStringLiteral("A"), answers.left(20) + key25.right(5) + answers, f1);
    }
}

} // namespace kttreports
