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

QJsonValue score(const std::optional<double>& v) {
    return v ? QJsonValue(*v) : QJsonValue();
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
    const std::unique_ptr<TDM> data = FamilyBatch::open(options, err);
    if (!data)
        return 2;
    TDM& dm = *data;
    const std::optional<YksExam> found = YksExam::find(dm, options.sinif, options.examCode);
    if (!found) {
        err << "Sınav bulunamadı: " << options.sinif << " / " << options.examCode << Qt::endl;
        return 2;
    }
    const YksExam& exam = *found;

    // The same student filter the reading window puts on the shared table.
    Table& students = *dm.TOgrenci();
    students.setFilter(ExamFilters::classStudents(exam.sinif, options.branch));
    students.setFiltered(true);

    YksSheetScorer scorer(dm);
    const ReadSettings settings = ReadThresholds::from(dm);
    return FamilyBatch::eachFile(
        options.files, out,
        [&](const cv::Mat& picture, QJsonObject& line) {
            const YksSheetRead read = YksSheetReader::read(picture, settings);
            if (read.status != YksSheetRead::Status::Sheet) {
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("reason"), read.reason);
                return;
            }
            const YksStoreResult r =
                scorer.store(read.decoded.number, read.mark, read.decoded.booklet, read.blocks(),
                             exam, &read.evidence);
            line.insert(QStringLiteral("OgrNo"), r.numberText.toInt());
            if (r.status == YksStoreResult::Status::StudentNotFound) {
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("reason"), QStringLiteral("Öğrenci Bulunamadı."));
                return;
            }
            line.insert(QStringLiteral("half"),
                        r.tyt ? QStringLiteral("TYT") : QStringLiteral("AYT"));
            line.insert(QStringLiteral("booklet"), r.booklet);
            const auto& tests = YksTests::all();
            for (std::size_t t = 0; t < tests.size(); ++t)
                line.insert(tests[t].prefix + QStringLiteral("N"), r.score.tests[t].n);
            line.insert(QStringLiteral("TYT"), score(r.score.scores.tyt));
            line.insert(QStringLiteral("EA"), score(r.score.scores.ea));
            line.insert(QStringLiteral("SAY"), score(r.score.scores.say));
            line.insert(QStringLiteral("SOZ"), score(r.score.scores.soz));
            line.insert(QStringLiteral("stored"), true);
            line.insert(QStringLiteral("new"), r.appended);
        },
        &err);
}

int YksBatchReader::main(const QStringList& args, QTextStream& out, QTextStream& err) {
    return FamilyBatch::main(args, kFlag, kTable, out, err,
                             [&](const Options& o) { return run(o, out, err); });
}
