#include "YgsBatchReader.h"

#include "DataError.h"
#include "ImageFileLoader.h"
#include "Schema.h"
#include "TDM.h"
#include "Table.h"
#include "YgsExam.h"
#include "YgsFilters.h"
#include "YgsFormulas.h"
#include "YgsSheetReader.h"
#include "YgsSheetScorer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

bool YgsBatchReader::wants(const QStringList& args) {
    return args.contains(QStringLiteral("--ygs"));
}

QString YgsBatchReader::usage() {
    return QStringLiteral(
        "Kullanım: omr-read --data KLASÖR --ygs SINIF SINAVKODU [--branch ŞUBE] [--] DOSYA...");
}

std::optional<YgsBatchReader::Options> YgsBatchReader::parse(const QStringList& args,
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
        } else if (a == QLatin1String("--ygs")) {
            if (!needs(2))
                return fail(QStringLiteral("--ygs sınıf ve sınav kodu ister"));
            bool ok = false;
            o.sinif = args.at(++i).toInt(&ok);
            if (!ok || o.sinif < 9 || o.sinif > 12)
                return fail(QStringLiteral("sınıf 9, 10, 11 ya da 12 olmalı: ") + args.at(i));
            o.examCode = args.at(++i);
        } else if (a == QLatin1String("--branch")) {
            if (!needs(1))
                return fail(QStringLiteral("--branch bir şube ister"));
            o.branch = args.at(++i);
        } else if (a == QLatin1String("--")) {
            // Everything after it is a file, even a name that starts with "--".
            for (++i; i < args.size(); ++i)
                o.files << args.at(i);
        } else if (a.startsWith(QLatin1String("--"))) {
            return fail(QStringLiteral("bilinmeyen seçenek: ") + a);
        } else {
            o.files << a;
        }
    }
    if (o.dataDir.isEmpty())
        return fail(QStringLiteral("--data eksik"));
    if (o.examCode.isEmpty())
        return fail(QStringLiteral("--ygs eksik"));
    if (o.files.isEmpty())
        return fail(QStringLiteral("okunacak dosya yok"));
    // A value longer than its field would be cut when stored and then match a different
    // exam (or none): refuse it here, where it was typed.
    const TableDef& results = Schema::table(QStringLiteral("YGSSONUC"));
    const QList<std::pair<QString, QString>> sized = {{QStringLiteral("SinavKd"), o.examCode},
                                                      {QStringLiteral("Sube"), o.branch}};
    const QStringList labels = {QStringLiteral("sınav kodu"), QStringLiteral("şube")};
    for (int k = 0; k < sized.size(); ++k) {
        for (const FieldDef& f : results.fields) {
            if (f.name == sized[k].first && f.size > 0 && sized[k].second.size() > f.size)
                return fail(QStringLiteral("%1 en fazla %2 karakter olabilir: %3")
                                .arg(labels[k])
                                .arg(f.size)
                                .arg(sized[k].second));
        }
    }
    return o;
}

namespace {

QJsonObject storedRecord(Table& results) {
    QJsonObject o;
    o.insert(QStringLiteral("OgrNo"), results.asInteger(QStringLiteral("OgrNo")));
    o.insert(QStringLiteral("KT"), results.asString(QStringLiteral("KT")));
    for (const char* f : {"TN", "SN", "MN", "FN", "TopN"})
        o.insert(QLatin1String(f), results.asFloat(QLatin1String(f)));
    for (int n = 1; n <= 6; ++n) {
        const QString f = QStringLiteral("YGS%1").arg(n);
        const QVariant v = results.value(f);
        o.insert(f, v.isNull() ? QJsonValue() : QJsonValue(v.toDouble()));
    }
    return o;
}

} // namespace

int YgsBatchReader::run(const Options& options, QTextStream& out, QTextStream& err) {
    if (!QFileInfo(options.dataDir).isDir() && !QDir().mkpath(options.dataDir)) {
        err << "Veri klasörü açılamadı: " << options.dataDir << Qt::endl;
        return 2;
    }
    TDM dm(options.dataDir, nullptr);
    if (!dm.startupError().isEmpty()) {
        err << dm.startupError() << Qt::endl;
        return 2;
    }

    const std::optional<YgsExam> found = YgsExam::find(dm, options.sinif, options.examCode);
    if (!found) {
        err << "Sınav bulunamadı: " << options.sinif << " / " << options.examCode << Qt::endl;
        return 2;
    }
    const YgsExam& exam = *found;
    const YgsFormulas formulas = YgsFormulas::find(dm, exam.sinif, exam.code);

    // The same filters the reading window puts on the shared tables.
    Table& students = *dm.TOgrenci();
    students.setFilter(YgsFilters::classStudents(exam.sinif, options.branch));
    students.setFiltered(true);
    Table& results = *dm.TYGSSONUC();
    results.setFilter(YgsFilters::examResults(exam.code, exam.sinif, options.branch));
    results.setFiltered(true);

    YgsSheetScorer scorer(dm);
    const ReadSettings settings = YgsSheetReader::settingsFrom(dm);
    int status = 0;
    for (const QString& file : options.files) {
        QJsonObject line;
        line.insert(QStringLiteral("file"), file);
        const ImageFileLoader::Result loaded = ImageFileLoader::read(file);
        if (!loaded.ok()) {
            status = 1;
            line.insert(QStringLiteral("stored"), false);
            line.insert(QStringLiteral("failure"), loaded.code());
            line.insert(QStringLiteral("reason"), loaded.turkishText());
        } else {
            const YgsSheetRead read = YgsSheetReader::read(loaded.image, settings);
            if (read.status != YgsSheetRead::Status::Sheet) {
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("reason"), read.reason);
            } else {
                try {
                    const YgsStoreResult r = scorer.store(read.decoded.number,
                                                          read.decoded.booklet, read.answers(),
                                                          exam, formulas);
                    if (r.status == YgsStoreResult::Status::StudentNotFound) {
                        line.insert(QStringLiteral("stored"), false);
                        line.insert(QStringLiteral("OgrNo"), r.numberText.toInt());
                        line.insert(QStringLiteral("reason"),
                                    QStringLiteral("Öğrenci Bulunamadı."));
                    } else {
                        const QJsonObject rec = storedRecord(results);
                        for (auto it = rec.begin(); it != rec.end(); ++it)
                            line.insert(it.key(), it.value());
                        line.insert(QStringLiteral("stored"), true);
                        line.insert(QStringLiteral("new"), r.appended);
                    }
                } catch (const DataError& e) {
                    // This file is lost, the next ones may well be stored: go on.
                    status = 1;
                    line.insert(QStringLiteral("stored"), false);
                    line.insert(QStringLiteral("failure"), QStringLiteral("database"));
                    line.insert(QStringLiteral("reason"), e.message());
                }
            }
        }
        out << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << '\n';
        out.flush();
    }
    return status;
}

int YgsBatchReader::main(const QStringList& args, QTextStream& out, QTextStream& err) {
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
