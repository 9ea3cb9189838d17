/*
 * Reads KTT sheets from the command line. main parses the arguments, and run opens the data
 * folder, finds the exam, puts the reading window's filters on the shared student and result
 * tables, and passes each picture file through the sheet reader and the scorer. Each sheet ends as
 * refused, student not found or stored. A stored sheet is reported with its row read back from the
 * database, and parsing problems and the run itself both go through the family's guarded runner
 * together with the usage text.
 */
#include "KttBatchReader.h"

#include "BatchArguments.h"
#include "Database.h"
#include "FamilyBatch.h"
#include "KttExam.h"
#include "KttFilters.h"
#include "KttSheetReader.h"
#include "KttSheetScorer.h"
#include "TDM.h"
#include "Table.h"

#include <QSqlQuery>
#include <QTextStream>

// Only the presence of --ktt selects this reader; its values are checked later by parse.
bool KttBatchReader::wants(const QStringList& args) {
    return args.contains(QStringLiteral("--ktt"));
}

QString KttBatchReader::usage() {
    return QStringLiteral(
        "Kullanım: omr-read --data KLASÖR --ktt DERS SINAVKODU [--class SINIF --branch ŞUBE] "
        "[--keep-pictures on|off] [--] DOSYA...");
}

std::optional<KttBatchReader::Options> KttBatchReader::parse(const QStringList& args,
                                                             QString* error) {
    Options o;
    BatchArguments arguments;
    // Each option's callback writes its values straight into o and returns an empty text, so o
    // holds the lesson, code and class once read returns.
    arguments.addOption({QStringLiteral("--ktt"), 2, QStringLiteral("ders adı ve sınav kodu ister"),
                         [&o](const QStringList& v) {
                             o.lesson = v.at(0);
                             o.examCode = v.at(1);
                             return QString();
                         }});
    arguments.addOption({QStringLiteral("--class"), 1, QStringLiteral("bir sınıf ister"),
                         [&o](const QStringList& v) {
                             o.cls = v.at(0);
                             return QString();
                         }});
    QString problem = arguments.read(args);
    // The checks stop at the first problem: first missing --ktt values, then a class given without
    // a branch or a branch without a class, then the files and sizes.
    if (problem.isEmpty() && (o.lesson.isEmpty() || o.examCode.isEmpty()))
        problem = QStringLiteral("--ktt eksik");
    if (problem.isEmpty() && arguments.branch.isEmpty() != o.cls.isEmpty())
        problem = QStringLiteral("--class ve --branch birlikte verilmeli");
    // Each triple pairs a SnvSonuc column with a readable name and the value given for it.
    if (problem.isEmpty())
        problem = arguments.checkFilesAndSizes(
            QStringLiteral("SnvSonuc"),
            {{QStringLiteral("Ders"), QStringLiteral("ders adı"), o.lesson},
             {QStringLiteral("SinavKd"), QStringLiteral("sınav kodu"), o.examCode},
             {QStringLiteral("Sinif"), QStringLiteral("sınıf"), o.cls},
             {QStringLiteral("Sube"), QStringLiteral("şube"), arguments.branch}});
    // On refusal nothing is returned; otherwise fill copies what BatchArguments itself read into
    // o.
    if (BatchArguments::refuse(problem, error))
        return std::nullopt;
    arguments.fill(o);
    return o;
}

namespace {

// The stored row as the database holds it, whatever the results' filter shows.
QJsonObject storedRecord(Database& db, qint64 rowId) {
    // Reads by rowid with a direct query, so the result table's filter and cursor play no part; an
    // unknown rowid gives an empty object.
    QSqlQuery q = db.exec(QStringLiteral("SELECT OgrNo, KT, Cevap, DCevap, Kontrol, SS, D, Y, N, "
                                         "Puan, Yuzde FROM SnvSonuc WHERE rowid = ?"),
                          {rowId});
    QJsonObject o;
    if (!q.next())
        return o;
    o.insert(QStringLiteral("OgrNo"), q.value(0).toInt());
    // i walks the SELECT's column order: OgrNo at 0, then four texts, three integers and three
    // reals, so the lists below must follow that order.
    int i = 1;
    for (const char* f : {"KT", "Cevap", "DCevap", "Kontrol"})
        o.insert(QLatin1String(f), q.value(i++).toString());
    for (const char* f : {"SS", "D", "Y"})
        o.insert(QLatin1String(f), q.value(i++).toInt());
    for (const char* f : {"N", "Puan", "Yuzde"})
        o.insert(QLatin1String(f), q.value(i++).toDouble());
    return o;
}

} // namespace

int KttBatchReader::run(const Options& options, QTextStream& out, QTextStream& err) {
    const std::unique_ptr<TDM> data = FamilyBatch::open(options.dataDir, err);
    // Exit code 2 when the data folder does not open.
    if (!data)
        return 2;
    TDM& dm = *data;

    // The exam is copied out of the database once, so every file in the batch is scored against
    // the same keys.
    const std::optional<KttExam> found = KttExam::find(dm, options.lesson, options.examCode);
    if (!found)
        return FamilyBatch::examNotFound(err, options.lesson, options.examCode);
    const KttExam& exam = *found;
    // A missing A key is only warned about, and reading goes on.
    if (exam.keys[0].trimmed().isEmpty())
        err << "Seçilen Sınava Ait Cevap Anahtarı Girilmemiş.!" << Qt::endl;

    // The same filters the reading window puts on the shared tables.
    Table& students = *dm.TOgrenci();
    Table& results = *dm.TSnvSonuc();
    // With a branch, both tables are narrowed to that class and branch; without one, the student
    // filter is switched off and the results show the whole exam.
    if (!options.branch.isEmpty()) {
        students.setFilter(KttFilters::branchStudents(options.branch, options.cls));
        students.setFiltered(true);
        results.setFilter(KttFilters::branchResults(options.lesson, options.examCode,
                                                    options.branch, options.cls));
    } else {
        students.setFiltered(false);
        results.setFilter(KttFilters::examResults(options.lesson, options.examCode));
    }
    // Results are always filtered, at least on the lesson and exam code.
    results.setFiltered(true);

    KttSheetScorer scorer(dm);
    return FamilyBatch::eachSheet(
        options.files, out, err, [&](const cv::Mat& picture, const QString& file) {
            // Another station holding the lock: waited for (up to 30 s a file), said once.
            scorer.setRetryObserver(FamilyBatch::busyNotice(err, file));
            // The settings are read again for each file, so the thresholds come from the settings
            // record as it is then.
            const KttSheetRead read =
                KttSheetReader::read(picture, KttSheetReader::settingsFrom(dm));
            // Anything short of a confident KTT sheet (no picture, no sheet or uncertain marks) is
            // refused with the reader's reason.
            if (read.status != KttSheetRead::Status::Sheet)
                return SheetOutcome::refused(read.reason);
            const KttStoreResult r =
                scorer.store(read.decoded.number, read.decoded.booklet, read.answers(), exam, &read.evidence);
            // The number text is reported both as an integer and in the message; text that is not
            // a number gives 0 from toInt.
            if (r.status == KttStoreResult::Status::StudentNotFound)
                return SheetOutcome::studentNotFound(
                    r.numberText.toInt(),
                    r.numberText + QStringLiteral(" Nolu Öğrenci Bulunamadı"));
            // The reported record is read back by rowid rather than taken from the filtered result
            // table.
            return SheetOutcome::stored(storedRecord(*dm.database(), r.rowId), r.appended);
        });
}

int KttBatchReader::main(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString error;
    const auto options = parse(args, &error);
    // The error text is empty when parsing succeeded and is handed, with the usage, to the guarded
    // runner that wraps run.
    return FamilyBatch::guarded(options ? QString() : error, usage(), err,
                                [&] { return run(*options, out, err); });
}
