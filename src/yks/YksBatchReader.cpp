/*
 * Runs YKS sheet files from the command line when the --yks flag is given. It opens the data
 * directory, finds the exam by class and code, and filters the shared student table as the reading
 * window does. Each picture is read with YksSheetReader and scored into the result table through
 * YksSheetScorer. Every file is reported as refused, student not found, or stored with its half,
 * booklet, nets and scores.
 */
#include "YksBatchReader.h"

#include "ExamFilters.h"
#include "ReadThresholds.h"
#include "TDM.h"
#include "Table.h"
#include "YksExam.h"
#include "YksSheetReader.h"
#include "YksSheetScorer.h"

#include <QJsonValue>
#include <QTextStream>

namespace {
const QString kFlag = QStringLiteral("--yks");
const QString kTable = QStringLiteral("YKSSONUC");

// An absent score becomes JSON null rather than zero.
QJsonValue score(const std::optional<double>& v) {
    return v ? QJsonValue(*v) : QJsonValue();
}

// What the batch prints of a stored sheet: the half it belongs to, the booklet, the nets
// and the scores.
QJsonObject storedValues(const YksStoreResult& r) {
    // QString::toInt gives 0 for a number text that is not numeric.
    QJsonObject o;
    o.insert(QStringLiteral("OgrNo"), r.numberText.toInt());
    o.insert(QStringLiteral("half"), r.tyt ? QStringLiteral("TYT") : QStringLiteral("AYT"));
    o.insert(QStringLiteral("booklet"), r.booklet);
    const auto& tests = YksTests::all();
    // One net per test, keyed by the test prefix followed by N.
    for (std::size_t t = 0; t < tests.size(); ++t)
        o.insert(tests[t].prefix + QStringLiteral("N"), r.score.tests[t].n);
    o.insert(QStringLiteral("TYT"), score(r.score.scores.tyt));
    o.insert(QStringLiteral("EA"), score(r.score.scores.ea));
    o.insert(QStringLiteral("SAY"), score(r.score.scores.say));
    o.insert(QStringLiteral("SOZ"), score(r.score.scores.soz));
    return o;
}
} // namespace

bool YksBatchReader::wants(const QStringList& args) {
    return FamilyBatch::wants(args, kFlag);
}

std::optional<YksBatchReader::Options> YksBatchReader::parse(const QStringList& args,
                                                             QString* error) {
    return FamilyBatch::parse(args, kFlag, kTable, error);
}

int YksBatchReader::run(const Options& options, QTextStream& out, QTextStream& err) {
    const std::unique_ptr<TDM> data = FamilyBatch::open(options.dataDir, err);
    // Exit code 2 means the data set could not be opened; a missing exam returns whatever
    // examNotFound gives.
    if (!data)
        return 2;
    TDM& dm = *data;
    const std::optional<YksExam> found = YksExam::find(dm, options.sinif, options.examCode);
    if (!found)
        return FamilyBatch::examNotFound(err, QString::number(options.sinif), options.examCode);
    const YksExam& exam = *found;

    // The same student filter the reading window puts on the shared table.
    Table& students = *dm.TOgrenci();
    students.setFilter(ExamFilters::classStudents(exam.sinif, options.branch));
    students.setFiltered(true);

    YksSheetScorer scorer(dm);
    // Thresholds are read once for the whole batch, and no contrast setting is passed to the
    // reader.
    const ReadSettings settings = ReadThresholds::from(dm);
    return FamilyBatch::eachSheet(
        options.files, out, err, [&](const cv::Mat& picture, const QString&) {
            const YksSheetRead read = YksSheetReader::read(picture, settings);
            // Any status other than Sheet is refused with the reader's reason, and nothing is
            // stored.
            if (read.status != YksSheetRead::Status::Sheet)
                return SheetOutcome::refused(read.reason);
            const YksStoreResult r = scorer.store(read.decoded.number, read.mark,
                                                  read.decoded.booklet, read.blocks(), exam, &read.evidence);
            if (r.status == YksStoreResult::Status::StudentNotFound)
                return SheetOutcome::studentNotFound(r.numberText.toInt(),
                                                     QStringLiteral("Öğrenci Bulunamadı."));
            return SheetOutcome::stored(storedValues(r), r.appended);
        });
}

int YksBatchReader::main(const QStringList& args, QTextStream& out, QTextStream& err) {
    return FamilyBatch::main(args, kFlag, kTable, out, err,
                             [&](const Options& o) { return run(o, out, err); });
}
