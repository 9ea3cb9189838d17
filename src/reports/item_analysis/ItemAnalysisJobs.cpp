/*
 * Builds the three item-analysis print jobs. Each job checks the request, reads the chosen
 * booklet's answer key from an exam table, and collects the matching students' answer strings
 * ordered by student number. It then passes key and answers to ItemAnalysis::compute and returns a
 * print result whose data are filled later by ItemAnalysisReport. ktt reads lesson rows of
 * SnvTanim and SnvSonuc, while ygs and yks both go through examFamily with their own tables and
 * test list. Every failed check returns a refusal with a message instead of printing an empty
 * report.
 */
#include "ItemAnalysisJobs.h"

#include "BuiltInTemplates.h"
#include "Database.h"
#include "ItemAnalysis.h"
#include "ItemAnalysisReport.h"
#include "TDM.h"

#include <QSqlQuery>

namespace {

// Decodes the literal as UTF-8, which the Turkish letters need; it builds headings as well as
// refusals.
QString refusalText(const char* text) {
    return QString::fromUtf8(text);
}

// The booklet letter, upper case; empty when it is not one of `allowed`. An empty box means A.
QString bookletOf(const QString& typed, const QString& allowed) {
    // Example: " b " becomes "B" and passes with "AB". "C" with "AB", or a two-letter entry, gives
    // an empty string, which every caller turns into a refusal.
    const QString letter = typed.trimmed().toUpper();
    if (letter.isEmpty())
        return QStringLiteral("A");
    return letter.size() == 1 && allowed.contains(letter) ? letter : QString();
}

// Reads column 0 of each remaining row. A query that returns no rows gives an empty list, which
// callers treat as nothing found.
QStringList strings(QSqlQuery& q) {
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The lambda holds its own copies of the analysis and heading, so the data can be added when the
// report is prepared, after this function's locals are gone.
ReportJobResult printed(const ItemAnalysis& analysis, const ItemAnalysisReport::Heading& heading) {
    ReportJobResult result = ReportJobResult::print(ItemAnalysisReport::kind());
    result.addData = [analysis, heading](ReportDataRegistry& data) {
        ItemAnalysisReport::addData(data, analysis, heading);
    };
    return result;
}

// Optional class and branch filters of the result query, bound.
void addFilters(QString& sql, QVariantList& values, const ReportRequest& r) {
    // Each filter appends its placeholder and its value together, so values stay in placeholder
    // order. A blank class or branch adds no condition.
    if (!r.classText.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Sinif = ?");
        values << r.classText.trimmed();
    }
    if (!r.branch.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND Sube = ?");
        values << r.branch.trimmed();
    }
}

// YGS and YKS differ only in their tables and tests.
ReportJobResult examFamily(TDM& dm, const ReportRequest& r, const QString& examTable,
                           const QString& resultTable, const QList<ItemAnalysisJobs::Test>& tests) {
    const QString exam = r.exam.trimmed();
    if (exam.isEmpty())
        return ReportJobResult::refuse(refusalText("Madde analizi için sınav seçiniz."));
    // Matches the whole prefix without regard to case, so "tm" picks "TM" but never "T". No match
    // refuses.
    const ItemAnalysisJobs::Test* test = nullptr;
    for (const ItemAnalysisJobs::Test& t : tests)
        if (t.prefix.compare(r.test.trimmed(), Qt::CaseInsensitive) == 0)
            test = &t;
    if (!test)
        return ReportJobResult::refuse(refusalText("Madde analizi için test seçiniz."));
    const QString booklet = bookletOf(r.booklet, QStringLiteral("AB"));
    if (booklet.isEmpty())
        return ReportJobResult::refuse(refusalText("Kitapçık A ya da B olmalı."));
    // The class is optional, but when given it must parse as an integer: "11" passes and "11A"
    // refuses. The trimmed text, not the number, is what gets bound later.
    bool classOk = true;
    if (!r.classText.trimmed().isEmpty())
        r.classText.trimmed().toInt(&classOk);
    if (!classOk)
        return ReportJobResult::refuse(refusalText("Sınıf bir sayı olmalı."));

    // Field names come from the fixed test list and the checked booklet letter only.
    const QString keyField = test->prefix + booklet + QStringLiteral("Cevap");
    QString examSql =
        QStringLiteral("SELECT SinavAd, %1 FROM %2 WHERE SinavKD = ?").arg(keyField, examTable);
    QVariantList examValues{exam};
    // The exam row is narrowed by class too, so a class without its own exam row ends in the
    // not-found refusal.
    if (!r.classText.trimmed().isEmpty()) {
        examSql += QStringLiteral(" AND Sinif = ?");
        examValues << r.classText.trimmed();
    }
    QSqlQuery examRow = dm.database()->exec(examSql, examValues);
    // Only the first matching exam row is used.
    if (!examRow.next())
        return ReportJobResult::refuse(refusalText("Sınav bulunamadı."));
    const QString examName = examRow.value(0).toString();
    const QString key = examRow.value(1).toString().trimmed();
    // A blank key refuses before any answers are read.
    if (key.isEmpty())
        return ReportJobResult::refuse(
            refusalText("%1 kitapçığının %2 cevap anahtarı boş.").arg(booklet, test->title));

    // Example: prefix "TM" selects "TMCevap". The stored booklet is trimmed and upper-cased before
    // comparing, so " b" matches "B". The test's bookletField chooses KT or KT2.
    QString sql = QStringLiteral("SELECT %1Cevap FROM %2 WHERE SinavKd = ? AND "
                                 "UPPER(TRIM(%3)) = ?")
                      .arg(test->prefix, resultTable, test->bookletField);
    // The exam code and booklet fill the first two placeholders; addFilters then appends class and
    // branch in the order of their placeholders.
    QVariantList values{exam, booklet};
    addFilters(sql, values, r);
    sql += QStringLiteral(" ORDER BY OgrNo");
    QSqlQuery rows = dm.database()->exec(sql, values);
    const QStringList answers = strings(rows);
    if (answers.isEmpty())
        return ReportJobResult::refuse(refusalText("Seçime uyan sonuç yok."));
    // The heading falls back to the exam code when the stored name is empty.
    return printed(ItemAnalysis::compute(key, answers),
                   {examName.isEmpty() ? exam : examName,
                    refusalText("%1 testi, %2 kitapçığı").arg(test->title, booklet)});
}

} // namespace

// Built once on first call and returned by reference.
const QList<ItemAnalysisJobs::Test>& ItemAnalysisJobs::ygsTests() {
    static const QList<Test> tests = {
        {QStringLiteral("T"), QStringLiteral("Türkçe"), QStringLiteral("KT")},
        {QStringLiteral("S"), QStringLiteral("Sosyal"), QStringLiteral("KT")},
        {QStringLiteral("M"), QStringLiteral("Matematik"), QStringLiteral("KT")},
        {QStringLiteral("F"), QStringLiteral("Fen Bilimleri"), QStringLiteral("KT")}};
    return tests;
}

const QList<ItemAnalysisJobs::Test>& ItemAnalysisJobs::yksTests() {
    static const QList<Test> tests = {
        {QStringLiteral("T"), QStringLiteral("Türkçe"), QStringLiteral("KT")},
        {QStringLiteral("TS"), QStringLiteral("TYT Sosyal"), QStringLiteral("KT")},
        {QStringLiteral("TM"), QStringLiteral("Temel Matematik"), QStringLiteral("KT")},
        {QStringLiteral("TF"), QStringLiteral("TYT Fen"), QStringLiteral("KT")},
        {QStringLiteral("E"), QStringLiteral("AYT Edebiyat"), QStringLiteral("KT2")},
        {QStringLiteral("S"), QStringLiteral("AYT Sosyal"), QStringLiteral("KT2")},
        {QStringLiteral("M"), QStringLiteral("AYT Matematik"), QStringLiteral("KT2")},
        {QStringLiteral("F"), QStringLiteral("AYT Fen"), QStringLiteral("KT2")}};
    return tests;
}

// The template is added first, then each family's job under the report's kind.
void ItemAnalysisJobs::registerAll(ReportJobs& jobs) {
    ItemAnalysisReport::registerTemplate(BuiltInTemplates::instance());
    jobs.add(QStringLiteral("ktt"), ItemAnalysisReport::kind(), &ItemAnalysisJobs::ktt);
    jobs.add(QStringLiteral("ygs"), ItemAnalysisReport::kind(), &ItemAnalysisJobs::ygs);
    jobs.add(QStringLiteral("yks"), ItemAnalysisReport::kind(), &ItemAnalysisJobs::yks);
}

ReportJobResult ItemAnalysisJobs::ktt(TDM& dm, const ReportRequest& r) {
    const QString exam = r.exam.trimmed();
    if (exam.isEmpty())
        return ReportJobResult::refuse(refusalText("Madde analizi için sınav seçiniz."));
    const QString booklet = bookletOf(r.booklet, QStringLiteral("ABCD"));
    if (booklet.isEmpty())
        return ReportJobResult::refuse(refusalText("Kitapçık A, B, C ya da D olmalı."));

    // With no lesson given, an exam with exactly one lesson uses it and one with several refuses.
    // An exam with no lesson rows leaves the lesson empty, and the exam lookup below then refuses
    // as not found.
    QString lesson = r.lesson.trimmed();
    if (lesson.isEmpty()) {
        // One lesson in the exam needs no choosing.
        QSqlQuery lessons = dm.database()->exec(
            QStringLiteral("SELECT DISTINCT Ders FROM SnvTanim WHERE SinavKd = ?"), {exam});
        const QStringList all = strings(lessons);
        if (all.size() > 1)
            return ReportJobResult::refuse(refusalText("Madde analizi için ders seçiniz."));
        lesson = all.value(0);
    }
    // The key column comes from the checked booklet letter only.
    QSqlQuery examRow = dm.database()->exec(
        QStringLiteral("SELECT SinavAdi, Cevap%1 FROM SnvTanim WHERE SinavKd = ? AND Ders = ?")
            .arg(booklet),
        {exam, lesson});
    // The key column is "Cevap" plus the letter, for example "CevapC".
    if (!examRow.next())
        return ReportJobResult::refuse(refusalText("Sınav bulunamadı."));
    const QString examName = examRow.value(0).toString();
    const QString key = examRow.value(1).toString().trimmed();
    if (key.isEmpty())
        return ReportJobResult::refuse(
            refusalText("%1 kitapçığının cevap anahtarı boş.").arg(booklet));

    // Rows must match exam, lesson and the booklet stored in KT, trimmed and upper-cased.
    QString sql = QStringLiteral("SELECT Cevap FROM SnvSonuc WHERE SinavKd = ? AND Ders = ? AND "
                                 "UPPER(TRIM(KT)) = ?");
    QVariantList values{exam, lesson, booklet};
    addFilters(sql, values, r);
    sql += QStringLiteral(" ORDER BY OgrNo");
    QSqlQuery rows = dm.database()->exec(sql, values);
    const QStringList answers = strings(rows);
    if (answers.isEmpty())
        return ReportJobResult::refuse(refusalText("Seçime uyan sonuç yok."));
    return printed(ItemAnalysis::compute(key, answers),
                   {examName.isEmpty() ? exam : examName,
                    refusalText("%1 dersi, %2 kitapçığı").arg(lesson, booklet)});
}

// Only the exam table, result table and test list differ from yks.
ReportJobResult ItemAnalysisJobs::ygs(TDM& dm, const ReportRequest& r) {
    return examFamily(dm, r, QStringLiteral("YGSSNV"), QStringLiteral("YGSSONUC"), ygsTests());
}

ReportJobResult ItemAnalysisJobs::yks(TDM& dm, const ReportRequest& r) {
    return examFamily(dm, r, QStringLiteral("YKSSNV"), QStringLiteral("YKSSONUC"), yksTests());
}
