/*
 * Turns a report request into data for printing. run finds the button for the kind, checks the
 * request's texts into a Selection, and positions the exam definitions. It then rebuilds one of
 * the data module's shared queries and returns a print result that names the report. Each builder
 * closes and clears its query and appends fixed SQL lines, binding every box text by name; the
 * class, branch and student lines are added only when their value is set. The frequency report
 * also counts answers in memory and rewrites the Frekans scratch table.
 */
#include "KttReportJobs.h"

#include "Database.h"
#include "KttReportKind.h"
#include "KttReportOrder.h"
#include "Query.h"
#include "SheetPictureCard.h"
#include "SheetPictureStore.h"
#include "TDM.h"
#include "Table.h"

#include <QVariant>

namespace {

// A function-local static, so the callback lasts between runs. setFrequencyProgress swaps it, and
// frequency() hands it to KttFrequency::count.
KttFrequency::Progress& frequencyProgress() {
    static KttFrequency::Progress progress;
    return progress;
}

// The request's texts, checked once: the student number is a whole number or absent.
struct Selection {
    QString lesson;
    QString exam;
    QString classText;
    QString branch;
    QString booklet;
    QString orderClause;
    // Keeps an absent student number apart from a typed 0.
    bool hasStudent = false;
    qlonglong student = 0;
};

// Returns nothing when the request passes, or else the refusal to show. Because s is filled as the
// checks run, it is complete only on success. With both lesson and exam empty, LessonThenExam
// refuses with needLesson, while LessonAndExam gives the combined message.
std::optional<ReportJobResult> check(const ReportRequest& r, KttReportKind::Needs needs,
                                     Selection& s) {
    s.lesson = r.lesson.trimmed();
    s.exam = r.exam.trimmed();
    s.classText = r.classText.trimmed();
    s.branch = r.branch.trimmed();
    s.booklet = r.booklet.trimmed();
    // The window's booklet box never stands empty; it starts on "A".
    if (s.booklet.isEmpty())
        s.booklet = QStringLiteral("A");
    using N = KttReportKind::Needs;
    switch (needs) {
    case N::Nothing:
        break;
    case N::Lesson:
        if (s.lesson.isEmpty())
            return ReportJobResult::refuse(KttReportJobs::needLesson());
        break;
    case N::LessonAndExam:
        if (s.lesson.isEmpty() || s.exam.isEmpty())
            return ReportJobResult::refuse(KttReportJobs::needLessonAndExam());
        break;
    case N::LessonThenExam:
        if (s.lesson.isEmpty())
            return ReportJobResult::refuse(KttReportJobs::needLesson());
        if (s.exam.isEmpty())
            return ReportJobResult::refuse(KttReportJobs::needExam());
        break;
    }
    const QString student = r.student.trimmed();
    if (!student.isEmpty()) {
        bool ok = false;
        // Text such as "12a" fails the conversion and is refused, while "-5" is accepted as -5.
        s.student = student.toLongLong(&ok);
        if (!ok)
            return ReportJobResult::refuse(KttReportJobs::badStudentNumber());
        s.hasStudent = true;
    }
    // An unknown order text is refused with a message listing the known ones. An empty clause adds
    // no ordering line.
    const std::optional<QString> order = KttReportOrder::clause(r.order);
    if (!order)
        return ReportJobResult::refuse(KttReportJobs::unknownOrder(r.order));
    s.orderClause = *order;
    return std::nullopt;
}

// The optional lines every result query shares; their values are bound by name.
void addClassLine(Query& q, const Selection& s) {
    if (s.classText.isEmpty())
        return;
    q.add(QStringLiteral("And (Sinif =:sinif)"));
    q.bindValue(QStringLiteral("sinif"), s.classText);
}

void addBranchLine(Query& q, const Selection& s) {
    if (s.branch.isEmpty())
        return;
    q.add(QStringLiteral("And (Sube =:sube)"));
    q.bindValue(QStringLiteral("sube"), s.branch);
}

// The keyword parameter lets a caller begin the line in lower case, as allExamsOfStudents does.
void addStudentLine(Query& q, const Selection& s, const char* keyword = "And") {
    if (!s.hasStudent)
        return;
    q.add(QLatin1String(keyword) + QStringLiteral(" (OgrNo =:ogrno)"));
    q.bindValue(QStringLiteral("ogrno"), s.student);
}

void addOrderLine(Query& q, const Selection& s) {
    if (!s.orderClause.isEmpty())
        q.add(s.orderClause);
}

// "Select * from SnvSonuc" for one exam of one lesson.
void examOfLesson(Query& q, const Selection& s, const QString& columns = QStringLiteral("*")) {
    // Closing and clearing first keeps no line from the query's previous report.
    q.close();
    q.clear();
    q.add(QStringLiteral("Select %1 from SnvSonuc Where (Sinavkd=:sinavkd)").arg(columns));
    q.add(QStringLiteral("And (Ders =:ders)"));
    q.bindValue(QStringLiteral("sinavkd"), s.exam);
    q.bindValue(QStringLiteral("ders"), s.lesson);
}

// The exam definitions stand on the chosen exam (or on an exam of the chosen lesson), so the
// report's "Sınav Tanımları" heading names it, as it does when the window chose it.
void positionExam(TDM& dm, const Selection& s) {
    Table* defs = dm.TSnvTanim();
    if (!defs || !defs->isOpen())
        return;
    // The exam code is tried first. If it is absent or not found, the cursor moves to the first
    // definition of the lesson; with neither, it stays where it was.
    if (!s.exam.isEmpty() && defs->locate(QStringLiteral("SinavKd"), {s.exam}))
        return;
    if (!s.lesson.isEmpty())
        defs->locate(QStringLiteral("Ders"), {s.lesson});
}

double failureThreshold(TDM& dm, const Selection& s) {
    // Among definitions with this exam code, "(Ders = ?) DESC" puts one of the same lesson first,
    // then the lowest REF. With MaxPuan 100 the threshold is 50, and Puan below 50 counts as
    // failed. With no row, the null converts to 0.
    const QVariant max = dm.database()->scalar(
        QStringLiteral("SELECT MaxPuan FROM SnvTanim WHERE SinavKd = ? ORDER BY "
                       "(Ders = ?) DESC, REF LIMIT 1"),
        {s.exam, s.lesson});
    return max.toDouble() / 2.0;
}

ReportJobResult generalList(TDM& dm, const Selection& s) {
    Query& b = *dm.qBasari();
    b.close();
    b.clear();
    // Counts failures under the same exam, lesson, class and branch lines as the list, without
    // ordering.
    b.add(QStringLiteral("Select count(*) basarisiz from SnvSonuc Where (Sinavkd=:sinavkd)"));
    b.add(QStringLiteral("And (Ders =:ders)"));
    b.add(QStringLiteral("And (Puan<:esik)"));
    b.bindValue(QStringLiteral("sinavkd"), s.exam);
    b.bindValue(QStringLiteral("ders"), s.lesson);
    b.bindValue(QStringLiteral("esik"), failureThreshold(dm, s));
    addClassLine(b, s);
    addBranchLine(b, s);

    Query& q = *dm.Query1();
    examOfLesson(q, s);
    addClassLine(q, s);
    addBranchLine(q, s);
    addOrderLine(q, s);
    q.open();
    b.open();
    return ReportJobResult::print(QStringLiteral("GNLListe"));
}

ReportJobResult reportCard(TDM& dm, const Selection& s, const QString& kind, bool withBooklet,
                           bool sheetPictures = false) {
    Query& q = *dm.Query1();
    // The cards may show each student's sheet as it was read.
    const bool pictures = sheetPictures && !withBooklet;
    examOfLesson(q, s,
                 pictures
                     ? QStringLiteral("SnvSonuc.*") +
                           SheetPictureStore::pictureColumns(*dm.database(), QStringLiteral("KTT"),
                                                             QStringLiteral("SnvSonuc"))
                     : QStringLiteral("*"));
    addClassLine(q, s);
    addBranchLine(q, s);
    addStudentLine(q, s);
    if (withBooklet) {
        q.add(QStringLiteral("And (KT=:kt)"));
        q.bindValue(QStringLiteral("kt"), s.booklet);
    }
    addOrderLine(q, s);
    q.open();
    ReportJobResult result = ReportJobResult::print(kind);
    // Only the card without a booklet filter gets an adjust step, which passes the picture choice
    // to SheetPictureCard.
    if (!withBooklet)
        result.adjust = [pictures](ReportTemplate& t) { SheetPictureCard::apply(t, pictures); };
    return result;
}

ReportJobResult allExamsOfStudents(TDM& dm, const Selection& s) {
    Query& q = *dm.Query1();
    q.close();
    q.clear();
    // "OgrNo > 0" leaves out rows with no positive student number, and it gives the lines that
    // follow a Where clause to extend.
    q.add(QStringLiteral("Select * from SnvSonuc Where (OgrNo >0)"));
    if (s.hasStudent) {
        // The student's photo comes from the student table standing on him.
        if (Table* students = dm.TOgrenci(); students && students->isOpen())
            students->locate(QStringLiteral("OgrNo"), {s.student});
    }
    addStudentLine(q, s, "and");
    addClassLine(q, s);
    addBranchLine(q, s);
    q.add(QStringLiteral("Order By OgrNo,Ders,Sinavkd"));
    q.open();
    return ReportJobResult::print(QStringLiteral("OGRTS"));
}

// The shared select of per-group counts and averages; callers append their own Where, optional
// lines and Group By.
const QString kAverages = QStringLiteral(
    "Select Sinavkd,count(*) OgrSay, Sinif, Sube, SinavTar, SinavAd, Ders, Avg(SS)SoruSay, "
    "Avg(D)Dogru, Avg(Y)Yanlis, Avg(N)Net, Avg(Puan)Puan from SnvSonuc ");

ReportJobResult examComparison(TDM& dm, const Selection& s) {
    Query& q = *dm.Query1();
    q.close();
    q.clear();
    q.add(QStringLiteral("Select Sinavkd,SinavTar,SinavAd,Ders,Avg(SS)SoruSay,Avg(D)Dogru,"
                         "Avg(Y)Yanlis,Avg(N)Net,Avg(Puan)Puan from SnvSonuc Where "
                         "(Ders=:ders)"));
    q.bindValue(QStringLiteral("ders"), s.lesson);
    addClassLine(q, s);
    addBranchLine(q, s);
    // The lesson is fixed, so grouping by exam code alone gives one row per exam.
    q.add(QStringLiteral("Group By sinavkd"));
    q.open();
    return ReportJobResult::print(QStringLiteral("SnvCompare"));
}

ReportJobResult allClassesComparison(TDM& dm, const Selection& s) {
    Query& q = *dm.Query1();
    q.close();
    q.clear();
    // "(1=1)" lets the optional class line start with "And" even though there is no other
    // condition.
    q.add(kAverages + QStringLiteral("Where (1=1) "));
    addClassLine(q, s); // the branch box is not used: every branch of the class is listed
    q.add(QStringLiteral("Group By Ders,sinavkd,Sinif,Sube"));
    // The report groups by class first, then lesson and exam: rows in that order keep each
    // class on one page of its own.
    q.add(QStringLiteral("Order By Sinif,Ders,sinavkd,Sube"));
    q.open();
    return ReportJobResult::print(QStringLiteral("SntCompare"));
}

ReportJobResult branchComparison(TDM& dm, const Selection& s) {
    Query& q = *dm.Query1();
    q.close();
    q.clear();
    q.add(kAverages + QStringLiteral("Where (Ders=:ders)"));
    q.bindValue(QStringLiteral("ders"), s.lesson);
    addClassLine(q, s);
    addBranchLine(q, s);
    // One averaged row per exam and branch of the lesson.
    q.add(QStringLiteral("Group By sinavkd,Sube"));
    q.open();
    return ReportJobResult::print(QStringLiteral("SnfCompare"));
}

ReportJobResult frequency(TDM& dm, const Selection& s) {
    Query& q = *dm.Query1();
    q.close();
    q.clear();
    q.add(QStringLiteral("Select * From snvSonuc Where Ders=:ders"));
    q.add(QStringLiteral(" And SinavKd=:sinavkd"));
    q.bindValue(QStringLiteral("ders"), s.lesson);
    q.bindValue(QStringLiteral("sinavkd"), s.exam);
    addClassLine(q, s);
    addBranchLine(q, s);
    // The booklet is always bound, and check() turns an empty one into "A", so each frequency run
    // covers exactly one booklet.
    q.add(QStringLiteral("And (KT =:kt)"));
    q.bindValue(QStringLiteral("kt"), s.booklet);
    q.open();

    // The open query serves as the DataSet the counting reads. The progress callback is called
    // after each result row.
    const QList<KttFrequency::Row> rows = KttFrequency::count(q, frequencyProgress());
    KttFrequency::write(*dm.database(), rows);
    // An open scratch table is refreshed so that it shows the rows just rewritten.
    if (Table* scratch = dm.TFrekans(); scratch && scratch->isOpen())
        scratch->refresh();

    Query& f = *dm.QFrekans();
    f.close();
    f.clear();
    // QFrekans reads the rewritten rows back, ordered by booklet and question.
    f.add(QStringLiteral("Select * From Frekans Order By KT,SoruNo"));
    f.open();
    return ReportJobResult::print(KttReportKind::frequencyKind());
}

} // namespace

QString KttReportJobs::unknownOrder(const QString& text) {
    return QStringLiteral("Bilinmeyen sıralama: \"%1\". Sıralamalar: %2")
        .arg(text, KttReportOrder::texts().join(QStringLiteral(", ")));
}

KttFrequency::Progress KttReportJobs::setFrequencyProgress(KttFrequency::Progress progress) {
    // The current callback is moved out before the new one is stored, so the caller gets back the
    // one in use before.
    KttFrequency::Progress previous = std::move(frequencyProgress());
    frequencyProgress() = std::move(progress);
    return previous;
}

ReportJobResult KttReportJobs::run(TDM& dm, const ReportRequest& request) {
    const KttReportKind::Button* button = KttReportKind::byKind(request.kind);
    // Item analysis is refused here as well as unknown kinds; in both cases the refusal message
    // names the kind.
    if (!button || request.kind == KttReportKind::itemAnalysisKind())
        return ReportJobResult::refuse(QStringLiteral("Bilinmeyen rapor türü: ") + request.kind);
    Selection s;
    if (std::optional<ReportJobResult> refusal = check(request, button->needs, s))
        return *refusal;
    positionExam(dm, s);

    const QString& kind = request.kind;
    if (kind == QLatin1String("GNLListe"))
        return generalList(dm, s);
    if (kind == QLatin1String("Karne"))
        return reportCard(dm, s, kind, false, request.sheetPictures);
    if (kind == QLatin1String("OGRTS"))
        return allExamsOfStudents(dm, s);
    if (kind == QLatin1String("SnvCompare"))
        return examComparison(dm, s);
    if (kind == QLatin1String("DETAY") || kind == QLatin1String("DETAY1") ||
        kind == QLatin1String("DETAY2"))
        return reportCard(dm, s, kind, true);
    if (kind == QLatin1String("SoruAnaliz"))
        return frequency(dm, s);
    if (kind == QLatin1String("SntCompare"))
        return allClassesComparison(dm, s);
    // Every other kind of a known button falls through to the branch comparison.
    return branchComparison(dm, s);
}

void KttReportJobs::registerAll(ReportJobs& jobs) {
    for (const KttReportKind::Button& b : KttReportKind::buttons()) {
        // Item analysis is skipped, so it is not registered as a job of this family.
        if (b.kind == KttReportKind::itemAnalysisKind())
            continue;
        jobs.add(KttReportKind::family(), b.kind, &KttReportJobs::run);
    }
    jobs.setInitialRequest(KttReportKind::family(), initialRequest());
}

ReportRequest KttReportJobs::initialRequest() {
    ReportRequest r;
    r.family = KttReportKind::family();
    // The booklet starts on "A" and the order on the default text, matching the window's initial
    // boxes.
    r.booklet = QStringLiteral("A");
    r.order = KttReportOrder::defaultText();
    return r;
}
