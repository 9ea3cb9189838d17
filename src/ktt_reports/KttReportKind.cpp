/*
 * Holds a fixed, ordered table of the window's report buttons. Each entry ties an object name and
 * caption to a report kind key and to what must be chosen before that report prints. The lookups
 * below walk this table.
 */
#include "KttReportKind.h"

// The table is a function-local static, built on the first call and returned by reference, so
// pointers handed out by byKind stay valid for the rest of the run.
const QList<KttReportKind::Button>& KttReportKind::buttons() {
    using N = Needs;
    // The window lays out buttons in this list order, not in the numeric order of their object
    // names; RzToolButton8 and 9 sit between 5 and 6.
    static const QList<Button> list = {
        {QStringLiteral("RzToolButton1"), QStringLiteral("GENEL DERECE LİSTESİ"),
         QStringLiteral("GNLListe"), N::LessonAndExam},
        {QStringLiteral("RzToolButton2"), QStringLiteral("ÖĞRENCİ SINAV SONUÇ KARNESİ"),
         QStringLiteral("Karne"), N::LessonAndExam},
        {QStringLiteral("RzToolButton3"), QStringLiteral("ÖĞRENCİLERİN TÜM SINAV ANALİZLERİ"),
         QStringLiteral("OGRTS"), N::Nothing},
        {QStringLiteral("RzToolButton4"), QStringLiteral("SINAV KARŞILAŞTIRMA"),
         QStringLiteral("SnvCompare"), N::Lesson},
        {QStringLiteral("RzToolButton5"), QStringLiteral("SORU DETAY ANALİZLERİ 1 .. 40. SORULAR"),
         QStringLiteral("DETAY"), N::LessonAndExam},
        {QStringLiteral("RzToolButton8"), QStringLiteral("SORU DETAY ANALİZLERİ 41..80. SORULAR"),
         QStringLiteral("DETAY1"), N::LessonAndExam},
        {QStringLiteral("RzToolButton9"),
         QStringLiteral("SORU DETAY ANALİZLERİ 81 .. 100. SORULAR"), QStringLiteral("DETAY2"),
         N::LessonAndExam},
        {QStringLiteral("RzToolButton6"), QStringLiteral("SORU FREKANS ANALİZLERİ"),
         QStringLiteral("SoruAnaliz"), N::LessonAndExam},
        {QStringLiteral("RzToolButton10"), QStringLiteral("SINIFLARIN TÜM SINAV KARŞILAŞTIRMASI"),
         QStringLiteral("SntCompare"), N::Nothing},
        {QStringLiteral("RzToolButton11"), QStringLiteral("SINIFLARIN KARŞILAŞTIRMASI"),
         QStringLiteral("SnfCompare"), N::LessonThenExam},
        {QStringLiteral("RzToolButton12"), QStringLiteral("MADDE ANALİZİ"),
         QStringLiteral("MaddeAnaliz"), N::LessonAndExam},
    };
    return list;
}

// Linear scan that returns the first entry with that kind, or nullptr for an unknown key. Every
// kind in the table is distinct, so a match is the only one.
const KttReportKind::Button* KttReportKind::byKind(const QString& kind) {
    for (const Button& b : buttons())
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// Keeps the order of buttons(), so the design picker lists the kinds in the order the window shows
// them.
QStringList KttReportKind::kinds() {
    QStringList out;
    for (const Button& b : buttons())
        out << b.kind;
    return out;
}
