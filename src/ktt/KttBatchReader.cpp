#include "KttBatchReader.h"

#include "KttExam.h"
#include "KttFilters.h"
#include "KttSheetReader.h"
#include "KttSheetScorer.h"
#include "TDM.h"
#include "Table.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>
#include <opencv2/imgcodecs.hpp>

bool KttBatchReader::wants(const QStringList& args) {
    return args.contains(QStringLiteral("--ktt"));
}

QString KttBatchReader::usage() {
    return QStringLiteral(
        "Kullanım: omr-read --data KLASÖR --ktt DERS SINAVKODU [--class SINIF --branch ŞUBE] "
        "DOSYA...");
}

std::optional<KttBatchReader::Options> KttBatchReader::parse(const QStringList& args,
                                                             QString* error) {
    Options o;
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::optional<Options>();
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        auto needs = [&](int n) { return i + n < args.size(); };
        if (a == QLatin1String("--data")) {
            if (!needs(1))
                return fail(QStringLiteral("--data bir klasör ister"));
            o.dataDir = args.at(++i);
        } else if (a == QLatin1String("--ktt")) {
            if (!needs(2))
                return fail(QStringLiteral("--ktt ders adı ve sınav kodu ister"));
            o.lesson = args.at(++i);
            o.examCode = args.at(++i);
        } else if (a == QLatin1String("--class")) {
            if (!needs(1))
                return fail(QStringLiteral("--class bir sınıf ister"));
            o.cls = args.at(++i);
        } else if (a == QLatin1String("--branch")) {
            if (!needs(1))
                return fail(QStringLiteral("--branch bir şube ister"));
            o.branch = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            return fail(QStringLiteral("bilinmeyen seçenek: ") + a);
        } else {
            o.files << a;
        }
    }
    if (o.dataDir.isEmpty())
        return fail(QStringLiteral("--data eksik"));
    if (o.lesson.isEmpty() || o.examCode.isEmpty())
        return fail(QStringLiteral("--ktt eksik"));
    if (o.branch.isEmpty() != o.cls.isEmpty())
        return fail(QStringLiteral("--class ve --branch birlikte verilmeli"));
    if (o.files.isEmpty())
        return fail(QStringLiteral("okunacak dosya yok"));
    return o;
}

namespace {

QJsonObject storedRecord(Table& results) {
    QJsonObject o;
    o.insert(QStringLiteral("OgrNo"), results.asInteger(QStringLiteral("OgrNo")));
    for (const char* f : {"KT", "Cevap", "DCevap", "Kontrol"})
        o.insert(QLatin1String(f), results.asString(QLatin1String(f)));
    for (const char* f : {"SS", "D", "Y"})
        o.insert(QLatin1String(f), results.asInteger(QLatin1String(f)));
    for (const char* f : {"N", "Puan", "Yuzde"})
        o.insert(QLatin1String(f), results.asFloat(QLatin1String(f)));
    return o;
}

} // namespace

int KttBatchReader::run(const Options& options, QTextStream& out, QTextStream& err) {
    if (!QFileInfo(options.dataDir).isDir() && !QDir().mkpath(options.dataDir)) {
        err << "Veri klasörü açılamadı: " << options.dataDir << Qt::endl;
        return 2;
    }
    TDM dm(options.dataDir, nullptr);

    const std::optional<KttExam> found = KttExam::find(dm, options.lesson, options.examCode);
    if (!found) {
        err << "Sınav bulunamadı: " << options.lesson << " / " << options.examCode << Qt::endl;
        return 2;
    }
    const KttExam& exam = *found;
    if (exam.keys[0].trimmed().isEmpty())
        err << "Seçilen Sınava Ait Cevap Anahtarı Girilmemiş.!" << Qt::endl;

    // The same filters the reading window puts on the shared tables.
    Table& students = *dm.TOgrenci();
    Table& results = *dm.TSnvSonuc();
    if (!options.branch.isEmpty()) {
        students.setFilter(KttFilters::branchStudents(options.branch, options.cls));
        students.setFiltered(true);
        results.setFilter(KttFilters::branchResults(options.lesson, options.examCode,
                                                    options.branch, options.cls));
    } else {
        students.setFiltered(false);
        results.setFilter(KttFilters::examResults(options.lesson, options.examCode));
    }
    results.setFiltered(true);

    KttSheetScorer scorer(dm);
    for (const QString& file : options.files) {
        QJsonObject line;
        line.insert(QStringLiteral("file"), file);
        const cv::Mat frame = cv::imread(QFile::encodeName(file).toStdString(), cv::IMREAD_COLOR);
        if (frame.empty()) {
            line.insert(QStringLiteral("stored"), false);
            line.insert(QStringLiteral("reason"), QStringLiteral("dosya okunamadı"));
        } else {
            const KttSheetRead read = KttSheetReader::read(frame, KttSheetReader::settingsFrom(dm));
            if (read.status != KttSheetRead::Status::Sheet) {
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("reason"), read.reason);
            } else {
                const KttStoreResult r =
                    scorer.store(read.decoded.number, read.decoded.booklet, read.answers(), exam);
                if (r.status == KttStoreResult::Status::StudentNotFound) {
                    line.insert(QStringLiteral("stored"), false);
                    line.insert(QStringLiteral("OgrNo"), r.numberText.toInt());
                    line.insert(QStringLiteral("reason"),
                                r.numberText + QStringLiteral(" Nolu Öğrenci Bulunamadı"));
                } else {
                    const QJsonObject rec = storedRecord(results);
                    for (auto it = rec.begin(); it != rec.end(); ++it)
                        line.insert(it.key(), it.value());
                    line.insert(QStringLiteral("stored"), true);
                    line.insert(QStringLiteral("new"), r.appended);
                }
            }
        }
        out << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << '\n';
        out.flush();
    }
    return 0;
}

int KttBatchReader::main(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString error;
    const auto options = parse(args, &error);
    if (!options) {
        err << error << '\n' << usage() << Qt::endl;
        return 2;
    }
    try {
        return run(*options, out, err);
    } catch (const std::exception& e) {
        err << e.what() << Qt::endl;
        return 2;
    }
}
