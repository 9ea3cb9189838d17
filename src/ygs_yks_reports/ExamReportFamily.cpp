/*
 * Describes the YGS and YKS report windows as data. Each family lists its result and exam tables,
 * net and score columns, tests, sort orders and eight report kinds, as built by makeYgs or
 * makeYks. ygs() and yks() build each family once and return it by reference, so the pointers
 * handed out by byKey, kind, order and test stay valid for the life of the program. Each look-up
 * scans its list in order and returns the first match, or nullptr.
 */
#include "ExamReportFamily.h"

namespace {

using Q = ExamReportQuery;

// Every family starts with the same four orders: by number, first name, surname and total net. Its
// score orders are appended after these. The flag is true for the net and score orders and false
// for the number and name orders.
QList<ExamSortOrder> ordersWith(const QList<ExamSortOrder>& scoreOrders) {
    QList<ExamSortOrder> orders = {
        {QStringLiteral("Öğrenci Numara Sıralı Liste"), QStringLiteral("OgrNo"), false},
        {QStringLiteral("Öğrenci Ad Sıralı Liste"), QStringLiteral("ad"), false},
        {QStringLiteral("Öğrenci Soyad Sıralı Liste"), QStringLiteral("Soyad"), false},
        {QStringLiteral("Toplam Net Sıralı"), QStringLiteral("TopN"), true},
    };
    orders += scoreOrders;
    return orders;
}

// The eight buttons, the same on both windows but for the family's letters in the kinds,
// designs and templates.
QList<ExamReportKind> kindsOf(const QString& upper) {
    const QString u = upper; // "YGS" / "YKS"
    // Every entry after the button name and caption is built from the family letters. For "YGS"
    // the first button gets "YGSListe1", "ORJ YGS Liste -1-" and "RYGSL1"; the last field chooses
    // the ExamReportQuery the report uses.
    return {
        {QStringLiteral("RzToolButton1"), QStringLiteral("GENEL DERECE LİSTESİ (BÖLÜMLERE GÖRE)"),
         u + QStringLiteral("Liste1"), QStringLiteral("ORJ %1 Liste -1-").arg(u),
         QStringLiteral("R%1L1").arg(u), Q::ResultList},
        {QStringLiteral("RzToolButton2"), QStringLiteral("GENEL DERECE LİSTESİ (DERSLERE GÖRE)"),
         u + QStringLiteral("Liste2"), QStringLiteral("ORJ %1 Liste -2-").arg(u),
         QStringLiteral("R%1L2").arg(u), Q::ResultList},
        {QStringLiteral("RzToolButton3"), QStringLiteral("ÖĞRENCİ SINAV SONUC KARNESİ"),
         u + QStringLiteral("K01"), QStringLiteral("ORJ %1 KARNE -1-").arg(u),
         QStringLiteral("R%1K01").arg(u), Q::ResultList},
        {QStringLiteral("RzToolButton4"), QStringLiteral("ŞUBELERİN GEÇMİŞ SINAVLARI"),
         u + QStringLiteral("SNFTS2"), QStringLiteral("ORJ %1 ÖĞR SINAV KARŞILAŞTIRMA-2-").arg(u),
         QStringLiteral("R%1SNFTS2").arg(u), Q::BranchHistory},
        {QStringLiteral("RzToolButton5"), QStringLiteral("ŞUBELERİN KARŞILAŞTIRILMASI"),
         u + QStringLiteral("SNFTS1"), QStringLiteral("ORJ %1 ÖĞR SINAV KARŞILAŞTIRMA-1-").arg(u),
         QStringLiteral("R%1SNFTS1").arg(u), Q::BranchCompare},
        {QStringLiteral("RzToolButton6"), QStringLiteral("ÖĞRENCİ GEÇMİŞ SINAVLARI"),
         u + QStringLiteral("OGRTS1"), QStringLiteral("ORJ %1 ÖĞR SINAV KARŞILAŞTIRMA-1-").arg(u),
         QStringLiteral("R%1OGRTS1").arg(u), Q::StudentHistory},
        {QStringLiteral("RzToolButton10"), QStringLiteral("GENEL SINAV KARŞILAŞTIRILMASI"),
         u + QStringLiteral("GNLTS"), QStringLiteral("ORJ %1 GENEL SINAV KARŞILAŞTIRMA-2-").arg(u),
         QStringLiteral("R%1GNLTS").arg(u), Q::ExamCompare},
        {QStringLiteral("RzToolButton8"), QStringLiteral("BÖLÜMÜ ÖĞRENCİ\nSORU DETAY ANALİZİ"),
         u + QStringLiteral("DETAY"), QStringLiteral("%1 Detaylı Sınav Analizi").arg(u),
         QStringLiteral("R%1Detay").arg(u), Q::Detail},
    };
}

ExamReportFamily makeYgs() {
    ExamReportFamily f;
    f.key = QStringLiteral("ygs");
    f.title = QStringLiteral("YGS SINAV RAPORLARI");
    f.objectName = QStringLiteral("YGSRAP");
    f.resultTable = QStringLiteral("YGSSONUC");
    f.examTable = QStringLiteral("YGSSNV");
    f.nets = {QStringLiteral("TN"), QStringLiteral("SN"), QStringLiteral("MN"),
              QStringLiteral("FN")};
    // Six score columns, YGS1 to YGS6, the same fields YgsResultWriter fills.
    for (int i = 1; i <= 6; ++i)
        f.scores << QStringLiteral("YGS%1").arg(i);
    // Each test pairs the text shown in the choice with the result-field prefix, T, S, M and F as
    // in YgsTests.
    f.tests = {{QStringLiteral("TÜRKÇE"), QStringLiteral("T")},
               {QStringLiteral("SOSYAL"), QStringLiteral("S")},
               {QStringLiteral("MATEAMATİK"), QStringLiteral("M")},
               {QStringLiteral("FEN BİLİMLERİ"), QStringLiteral("F")}};
    f.noTestText = QStringLiteral("Ders Seçiniz");
    QList<ExamSortOrder> scoreOrders;
    // One order per score, flagged true, such as "YGS3 Puan Sıralı" on column YGS3. It is built
    // from f.scores, so it follows that list.
    for (const QString& s : f.scores)
        scoreOrders.append({s + QStringLiteral(" Puan Sıralı"), s, true});
    // The YGS family ends with ten orders: the four shared orders and six score orders.
    f.orders = ordersWith(scoreOrders);
    f.kinds = kindsOf(QStringLiteral("YGS"));
    return f;
}

ExamReportFamily makeYks() {
    ExamReportFamily f;
    f.key = QStringLiteral("yks");
    f.title = QStringLiteral("YKS SINAV RAPORLARI");
    f.objectName = QStringLiteral("YKSRAP");
    f.resultTable = QStringLiteral("YKSSONUC");
    f.examTable = QStringLiteral("YKSSNV");
    // Each net is a test prefix followed by N, such as TSN for T.SOSYAL, in the same order as the
    // eight tests.
    f.nets = {QStringLiteral("TN"),  QStringLiteral("TSN"), QStringLiteral("TMN"),
              QStringLiteral("TFN"), QStringLiteral("EN"),  QStringLiteral("SN"),
              QStringLiteral("MN"),  QStringLiteral("FN")};
    f.scores = {QStringLiteral("TYT"), QStringLiteral("EA"), QStringLiteral("SAY"),
                QStringLiteral("SOZ")};
    f.tests = {{QStringLiteral("TÜRKÇE"), QStringLiteral("T")},
               {QStringLiteral("T.SOSYAL"), QStringLiteral("TS")},
               {QStringLiteral("T.MATEMATİK"), QStringLiteral("TM")},
               {QStringLiteral("T.FEN BİLİMLERİ"), QStringLiteral("TF")},
               {QStringLiteral("EDEBİYAT"), QStringLiteral("E")},
               {QStringLiteral("SOSYAL"), QStringLiteral("S")},
               {QStringLiteral("MATEMATİK"), QStringLiteral("M")},
               {QStringLiteral("FEN BİLİMLERİ"), QStringLiteral("F")}};
    f.noTestText = QStringLiteral("Bölüm Seçiniz");
    // Here the four score orders are listed by hand, giving eight orders in all.
    f.orders = ordersWith({{QStringLiteral("TYT Puan Sıralı"), QStringLiteral("TYT"), true},
                           {QStringLiteral("EA Puan Sıralı"), QStringLiteral("EA"), true},
                           {QStringLiteral("SAY Puan Sıralı"), QStringLiteral("SAY"), true},
                           {QStringLiteral("SOZ Puan Sıralı"), QStringLiteral("SOZ"), true}});
    f.kinds = kindsOf(QStringLiteral("YKS"));
    return f;
}

} // namespace

// A function-local static is built on the first call; since C++11 its initialisation is
// thread-safe.
const ExamReportFamily& ExamReportFamily::ygs() {
    static const ExamReportFamily family = makeYgs();
    return family;
}

const ExamReportFamily& ExamReportFamily::yks() {
    static const ExamReportFamily family = makeYks();
    return family;
}

// The key is compared without regard to case, so "YGS" and "ygs" both find the YGS family; any
// other key gives nullptr.
const ExamReportFamily* ExamReportFamily::byKey(const QString& key) {
    if (key.compare(ygs().key, Qt::CaseInsensitive) == 0)
        return &ygs();
    if (key.compare(yks().key, Qt::CaseInsensitive) == 0)
        return &yks();
    return nullptr;
}

// Kind keys must match exactly, case included.
const ExamReportKind* ExamReportFamily::kind(const QString& kindKey) const {
    for (const ExamReportKind& k : kinds)
        if (k.kind == kindKey)
            return &k;
    return nullptr;
}

// The argument is trimmed, then matched either exactly against the shown text or against the
// column name ignoring case. For example, "topn" finds the total net order.
const ExamSortOrder* ExamReportFamily::order(const QString& textOrColumn) const {
    const QString wanted = textOrColumn.trimmed();
    for (const ExamSortOrder& o : orders)
        if (o.text == wanted || o.column.compare(wanted, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

// This is the reverse of order's rule: the prefix ignores case, while the shown text must match
// exactly. For example, " t" is trimmed and finds TÜRKÇE, not T.SOSYAL.
const ExamReportChoice* ExamReportFamily::test(const QString& prefixOrText) const {
    const QString wanted = prefixOrText.trimmed();
    for (const ExamReportChoice& t : tests)
        if (t.value.compare(wanted, Qt::CaseInsensitive) == 0 || t.text == wanted)
            return &t;
    return nullptr;
}

// Kind keys come back in the order of kinds, which is the button order.
QStringList ExamReportFamily::kindKeys() const {
    QStringList keys;
    for (const ExamReportKind& k : kinds)
        keys << k.kind;
    return keys;
}
