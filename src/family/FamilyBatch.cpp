#include "FamilyBatch.h"

#include "DataError.h"
#include "DatabaseBusyError.h"
#include "FileNameBytes.h"
#include "ImageFileLoader.h"
#include "Schema.h"
#include "TDM.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

bool FamilyBatch::wants(const QStringList& args, const QString& flag) {
    return args.contains(flag);
}

QString FamilyBatch::usage(const QString& flag) {
    return QStringLiteral("Kullanım: omr-read --data KLASÖR %1 SINIF SINAVKODU [--branch ŞUBE] "
                          "[--keep-pictures on|off] [--] DOSYA...")
        .arg(flag);
}

std::optional<FamilyBatch::Options> FamilyBatch::parse(const QStringList& args, const QString& flag,
                                                       const QString& resultsTable,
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
        } else if (a == flag) {
            if (!needs(2))
                return fail(QStringLiteral("%1 sınıf ve sınav kodu ister").arg(flag));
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
        return fail(QStringLiteral("%1 eksik").arg(flag));
    if (o.files.isEmpty())
        return fail(QStringLiteral("okunacak dosya yok"));
    const TableDef& results = Schema::table(resultsTable);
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

std::unique_ptr<TDM> FamilyBatch::open(const Options& options, QTextStream& err) {
    if (!QFileInfo(options.dataDir).isDir() && !QDir().mkpath(options.dataDir)) {
        err << "Veri klasörü açılamadı: " << options.dataDir << Qt::endl;
        return nullptr;
    }
    auto dm = std::make_unique<TDM>(options.dataDir, nullptr);
    if (!dm->startupError().isEmpty()) {
        err << dm->startupError() << Qt::endl;
        return nullptr;
    }
    return dm;
}

QString FamilyBatch::notReadText() {
    return QStringLiteral("okunmadı: veritabanı meşgul");
}

int FamilyBatch::eachFile(const QStringList& files, QTextStream& out, const Handler& handle,
                          QTextStream* err) {
    int status = 0;
    auto print = [&out](const QJsonObject& line) {
        out << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << '\n';
        out.flush();
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        QJsonObject line;
        line.insert(QStringLiteral("file"), FileNameBytes::printable(file));
        const ImageFileLoader::Result loaded = ImageFileLoader::read(file);
        bool stuck = false;
        if (!loaded.ok()) {
            status = 1;
            line.insert(QStringLiteral("stored"), false);
            line.insert(QStringLiteral("failure"), loaded.code());
            line.insert(QStringLiteral("reason"), loaded.turkishText());
        } else {
            try {
                handle(loaded.image, line);
            } catch (const DatabaseBusyError& e) {
                // This file waited the whole time for another writer's lock: the lock is stuck,
                // and every further file would wait as long for nothing.
                status = 1;
                stuck = true;
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("failure"), QStringLiteral("database-busy"));
                line.insert(QStringLiteral("reason"), e.message());
            } catch (const DataError& e) {
                // This file is lost, the next ones may well be stored: go on.
                status = 1;
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("failure"), QStringLiteral("database"));
                line.insert(QStringLiteral("reason"), e.message());
            }
        }
        print(line);
        if (!stuck)
            continue;
        // The files left are named, so that the operator can read them again later.
        for (qsizetype k = i + 1; k < files.size(); ++k) {
            const QString name = FileNameBytes::printable(files.at(k));
            QJsonObject skipped;
            skipped.insert(QStringLiteral("file"), name);
            skipped.insert(QStringLiteral("stored"), false);
            skipped.insert(QStringLiteral("failure"), QStringLiteral("not-read"));
            skipped.insert(QStringLiteral("reason"), notReadText());
            print(skipped);
            if (err)
                *err << name << ": " << notReadText() << Qt::endl;
        }
        break;
    }
    return status;
}

int FamilyBatch::main(const QStringList& args, const QString& flag, const QString& resultsTable,
                      QTextStream& out, QTextStream& err,
                      const std::function<int(const Options&)>& run) {
    QString error;
    const auto options = parse(args, flag, resultsTable, &error);
    if (!options) {
        err << error << '\n' << usage(flag) << Qt::endl;
        return 2;
    }
    try {
        return run(*options);
    } catch (const std::exception& e) {
        err << e.what() << Qt::endl;
        return 2;
    }
}
