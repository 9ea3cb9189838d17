/*
 * Runs YGS reading from the command line. Argument handling goes to FamilyBatch with the "--ygs"
 * flag and the YGSSONUC table name. run opens the data folder, finds the exam and its formulas,
 * and filters the student and result tables. It then reads, scores and stores each image,
 * reporting each stored sheet as a JSON record built from the current results row.
 */
#include "YgsBatchReader.h"

#include "TDM.h"
#include "Table.h"
#include "YgsExam.h"
#include "YgsFilters.h"
#include "YgsFormulas.h"
#include "YgsSheetReader.h"
#include "YgsSheetScorer.h"

#include <QJsonObject>
#include <QTextStream>

bool YgsBatchReader::wants(const QStringList& args) {
    return FamilyBatch::wants(args, QStringLiteral("--ygs"));
}

QString YgsBatchReader::usage() {
    return FamilyBatch::usage(QStringLiteral("--ygs"));
}

std::optional<YgsBatchReader::Options> YgsBatchReader::parse(const QStringList& args,
                                                             QString* error) {
    return FamilyBatch::parse(args, QStringLiteral("--ygs"), QStringLiteral("YGSSONUC"), error);
}

namespace {

// Builds the record from the results table's current record: student number, booklet, the five
// nets and YGS1 to YGS6.
QJsonObject storedRecord(Table& results) {
    QJsonObject o;
    o.insert(QStringLiteral("OgrNo"), results.asInteger(QStringLiteral("OgrNo")));
    o.insert(QStringLiteral("KT"), results.asString(QStringLiteral("KT")));
    for (const char* f : {"TN", "SN", "MN", "FN", "TopN"})
        o.insert(QLatin1String(f), results.asFloat(QLatin1String(f)));
    for (int n = 1; n <= 6; ++n) {
        const QString f = QStringLiteral("YGS%1").arg(n);
        const QVariant v = results.value(f);
        // A null score field becomes JSON null instead of 0, which keeps an uncomputed score apart
        // from a zero score.
        o.insert(f, v.isNull() ? QJsonValue() : QJsonValue(v.toDouble()));
    }
    return o;
}

} // namespace

int YgsBatchReader::run(const Options& options, QTextStream& out, QTextStream& err) {
    const std::unique_ptr<TDM> data = FamilyBatch::open(options.dataDir, err);
    if (!data)
        return 2;
    TDM& dm = *data;

    const std::optional<YgsExam> found = YgsExam::find(dm, options.sinif, options.examCode);
    if (!found)
        return FamilyBatch::examNotFound(err, QString::number(options.sinif), options.examCode);
    const YgsExam& exam = *found;
    const YgsFormulas formulas = YgsFormulas::find(dm, exam.sinif, exam.code);

    // The same filters the reading window puts on the shared tables.
    Table& students = *dm.TOgrenci();
    // The filters are set once, before the first sheet, and stay on the shared tables for the
    // whole batch.
    students.setFilter(YgsFilters::classStudents(exam.sinif, options.branch));
    students.setFiltered(true);
    Table& results = *dm.TYGSSONUC();
    results.setFilter(YgsFilters::examResults(exam.code, exam.sinif, options.branch));
    results.setFiltered(true);

    YgsSheetScorer scorer(dm);
    // Thresholds are read from the data once and reused for every image.
    const ReadSettings settings = YgsSheetReader::settingsFrom(dm);
    return FamilyBatch::eachSheet(
        options.files, out, err, [&](const cv::Mat& picture, const QString&) {
            const YgsSheetRead read = YgsSheetReader::read(picture, settings);
            // Any status other than Sheet is reported as refused with the reader's reason, and
            // nothing is stored.
            if (read.status != YgsSheetRead::Status::Sheet)
                return SheetOutcome::refused(read.reason);
            const YgsStoreResult r = scorer.store(read.decoded.number, read.decoded.booklet,
                                                  read.answers(), exam, formulas, &read.evidence);
            if (r.status == YgsStoreResult::Status::StudentNotFound)
                return SheetOutcome::studentNotFound(r.numberText.toInt(),
                                                     QStringLiteral("Öğrenci Bulunamadı."));
            return SheetOutcome::stored(storedRecord(results), r.appended);
        });
}

int YgsBatchReader::main(const QStringList& args, QTextStream& out, QTextStream& err) {
    return FamilyBatch::main(args, QStringLiteral("--ygs"), QStringLiteral("YGSSONUC"), out, err,
                             [&](const Options& o) { return run(o, out, err); });
}
