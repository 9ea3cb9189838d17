/*
 * Turns a reports window's request into a ready query for one report button. It checks the
 * required boxes, has ExamReportQueryBuilder write the statement into the shared Query1, opens it,
 * and puts the exam table on the chosen exam. registerFamily binds run to each kind of a family
 * under the family key, so a window or print-report only looks a job up and calls it. The result
 * carries the template kind to print, plus optional memo headings and, for report cards, a
 * template adjustment.
 */
#include "ExamReportJobs.h"

#include "ExamReportQueryBuilder.h"
#include "ExamReportSelection.h"
#include "Query.h"
#include "SheetPictureCard.h"
#include "SheetPictureStore.h"
#include "TDM.h"
#include "Table.h"

namespace {

// The exam-definition adapters ("YGS SNV TAN", "YKS_SINAV") print the record the exam
// table stands on: put it on the chosen exam, as choosing it in the window's box does.
void locateExam(TDM& dm, const ExamReportFamily& family, const QString& exam) {
    // A missing or closed exam table, or an empty exam code, leaves the table's current record as
    // it is.
    Table* exams = dm.table(family.examTable);
    if (exams && exams->isOpen() && !exam.isEmpty())
        exams->locate(QStringLiteral("SinavKD"), {exam});
}

} // namespace

ReportJobResult ExamReportJobs::run(TDM& dm, const ExamReportFamily& family,
                                    const ExamReportKind& kind, const ReportRequest& request) {
    bool unknownOrder = false;
    // from resets unknownOrder first, so the flag only reflects this request's order text.
    const ExamReportSelection s = ExamReportSelection::from(family, request, &unknownOrder);
    const bool detail = kind.query == ExamReportQuery::Detail;
    // The detail analysis also needs a test; the window's "none chosen" item yields no test and is
    // refused here.
    if (detail) {
        if (s.sinif == 0 || s.exam.isEmpty() || !s.test)
            return ReportJobResult::refuse(ExamReportMessages::classExamAndTest());
    } else if (s.sinif == 0 || s.exam.isEmpty()) {
        return ReportJobResult::refuse(ExamReportMessages::classAndExam());
    }
    // Checked after the requirements, so a missing class or exam is reported before an unknown
    // order.
    if (unknownOrder)
        return ReportJobResult::refuse(QStringLiteral("Bilinmeyen sıralama: ") + request.order);

    Query& q = *dm.Query1();
    ExamReportQueryBuilder::build(q, family, kind.query, s);
    // The report card may show each student's sheet (both sessions' for YKS) as it was read.
    const QString upper = family.key.toUpper();
    const bool card = kind.kind == upper + QStringLiteral("K01");
    // Pictures need the first line to begin with the 9 characters "Select * ", which the result
    // list writes; for YGS those 9 become "Select YGSSONUC.*" followed by the picture columns and
    // a space.
    const bool pictures = card && request.sheetPictures && !q.lines().isEmpty() &&
                          q.lines().first().startsWith(QLatin1String("Select * "));
    if (pictures) {
        QStringList lines = q.lines();
        lines.first().replace(
            0, 9,
            QStringLiteral("Select %1.*%2 ")
                .arg(family.resultTable,
                     SheetPictureStore::pictureColumns(*dm.database(), upper, family.resultTable)));
        q.setLines(lines);
    }
    // The query is opened before the exam record is located, so the exam table's position is the
    // last thing set before printing.
    q.open();
    locateExam(dm, family, s.exam);

    ReportJobResult result = ReportJobResult::print(kind.kind);
    // The lambda captures by value, so it stays valid after this call; YKS cards get two sheets,
    // YGS cards one.
    if (card)
        result.adjust = [pictures, upper](ReportTemplate& t) {
            SheetPictureCard::apply(t, pictures, upper == QLatin1String("YKS") ? 2 : 1);
        };
    // s.test is non-null here because a Detail without a test was refused above.
    if (detail)
        result.memos = {{QStringLiteral("Ders"), s.test->text},
                        {QStringLiteral("KT"), s.booklet + QStringLiteral(" Kitapçıgı")}};
    return result;
}

void ExamReportJobs::registerFamily(ReportJobs& jobs, const ExamReportFamily& family) {
    const ExamReportFamily* f = &family;
    for (const ExamReportKind& kind : family.kinds) {
        const ExamReportKind* k = &kind;
        // Only the addresses of the family and its kind are captured, so both must live as long as
        // the registered jobs.
        jobs.add(family.key, kind.kind, [f, k](TDM& dm, const ReportRequest& request) {
            return run(dm, *f, *k, request);
        });
    }
    jobs.setInitialRequest(family.key, initialRequest(family));
}

ReportRequest ExamReportJobs::initialRequest(const ExamReportFamily& family) {
    ReportRequest r;
    r.family = family.key;
    r.booklet = QStringLiteral("A");
    // With no orders the order stays empty, which from treats as no order line rather than an
    // unknown order.
    r.order = family.orders.isEmpty() ? QString() : family.orders.first().text;
    // "0" is the value of the window's "none chosen" test item.
    r.test = QStringLiteral("0");
    return r;
}

void YgsReportJobs::registerAll(ReportJobs& jobs) {
    ExamReportJobs::registerFamily(jobs, ExamReportFamily::ygs());
}

void YksReportJobs::registerAll(ReportJobs& jobs) {
    ExamReportJobs::registerFamily(jobs, ExamReportFamily::yks());
}
