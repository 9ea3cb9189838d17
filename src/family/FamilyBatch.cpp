/*
 * Runs a family's command-line batch reading. parse checks the class and exam code given after the
 * flag, then the sizes of the exam code and branch against the results table. main sends a parse
 * error, or a setup exception thrown by the family's run, through guarded to exit status 2.
 * eachFile loads each file and hands it to the family's handler, writing one compact, flushed JSON
 * line per file and keeping an exit status of 0 or 1. A stuck lock or a lost server ends the loop,
 * and each remaining file gets a "not-read" line so it can be read again.
 */
#include "FamilyBatch.h"

#include "BatchArguments.h"
#include "DataError.h"
#include "DatabaseBusyError.h"
#include "FileNameBytes.h"
#include "ImageFileLoader.h"
#include "Schema.h"
#include "ServerUnreachableError.h"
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
    BatchArguments arguments;
    arguments.addOption(
        {flag, 2, QStringLiteral("sınıf ve sınav kodu ister"), [&o](const QStringList& v) {
             bool ok = false;
             o.sinif = v.at(0).toInt(&ok);
             if (!ok || o.sinif < 9 || o.sinif > 12)
                 return QStringLiteral("sınıf 9, 10, 11 ya da 12 olmalı: ") + v.at(0);
             o.examCode = v.at(1);
             return QString();
         }});
    QString problem = arguments.read(args);
    // When the flag never appears, the lambda never runs and examCode stays empty. An explicitly
    // empty code is also caught here.
    if (problem.isEmpty() && o.examCode.isEmpty())
        problem = QStringLiteral("%1 eksik").arg(flag);
    // Field sizes are checked only when no earlier problem was found, so the first problem is the
    // one reported.
    if (problem.isEmpty())
        problem = arguments.checkFilesAndSizes(
            resultsTable, {{QStringLiteral("SinavKd"), QStringLiteral("sınav kodu"), o.examCode},
                           {QStringLiteral("Sube"), QStringLiteral("şube"), arguments.branch}});
    // A refused parse returns nullopt. main then prints `error` with the usage and exits 2.
    if (BatchArguments::refuse(problem, error))
        return std::nullopt;
    arguments.fill(o);
    return o;
}

std::unique_ptr<TDM> FamilyBatch::open(const QString& dataDir, QTextStream& err) {
    // An existing folder is used as is, and a missing one is created with its parents. Only a
    // failure of both stops the run.
    if (!QFileInfo(dataDir).isDir() && !QDir().mkpath(dataDir)) {
        err << "Veri klasörü açılamadı: " << dataDir << Qt::endl;
        return nullptr;
    }
    // Opening failures come back through startupError rather than from the constructor. The caller
    // receives either a data folder without a startup error or nullptr.
    auto dm = std::make_unique<TDM>(dataDir, nullptr);
    if (!dm->startupError().isEmpty()) {
        err << dm->startupError() << Qt::endl;
        return nullptr;
    }
    return dm;
}

int FamilyBatch::examNotFound(QTextStream& err, const QString& first, const QString& second) {
    err << "Sınav bulunamadı: " << first << " / " << second << Qt::endl;
    // Status 2 is the same one guarded returns for setup errors, and differs from eachFile's
    // per-file failure status 1.
    return 2;
}

QString FamilyBatch::notReadText() {
    return QStringLiteral("okunmadı: veritabanı meşgul");
}

QString FamilyBatch::notReadServerText() {
    return QStringLiteral("okunmadı: sunucu bağlantısı yok");
}

QString FamilyBatch::serverLostText() {
    return QStringLiteral("Sunucu bağlantısı koptu; toplu okuma durduruldu. Kaydedilen sonuçlar "
                          "sunucuda; bağlantı düzelince aynı komutu yeniden çalıştırınız.");
}

int FamilyBatch::eachFile(const QStringList& files, QTextStream& out, const Handler& handle,
                          QTextStream* err) {
    int status = 0;
    // Each line is flushed as soon as it is written, so a reader of `out` sees each file's result
    // before the next file is loaded.
    auto print = [&out](const QJsonObject& line) {
        out << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << '\n';
        out.flush();
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        QJsonObject line;
        // The name goes in first, so every line, successful or not, says which file it belongs to.
        line.insert(QStringLiteral("file"), FileNameBytes::printable(file));
        const ImageFileLoader::Result loaded = ImageFileLoader::read(file);
        bool stuck = false;
        bool serverGone = false;
        // A load failure only marks this file: status becomes 1 and the loop goes on to the next
        // file.
        if (!loaded.ok()) {
            status = 1;
            line.insert(QStringLiteral("stored"), false);
            line.insert(QStringLiteral("failure"), loaded.code());
            line.insert(QStringLiteral("reason"), loaded.turkishText());
        } else {
            try {
                // The handler fills `line` itself. Exceptions other than the three caught here
                // leave eachFile and reach its caller.
                handle(loaded.image, line);
            } catch (const DatabaseBusyError& e) {
                // This file waited the whole time for another writer's lock: the lock is stuck,
                // and every further file would wait as long for nothing.
                status = 1;
                stuck = true;
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("failure"), QStringLiteral("database-busy"));
                line.insert(QStringLiteral("reason"), e.message());
            } catch (const ServerUnreachableError& e) {
                // The server rolled this file's write back; every further file would fail
                // the same way, so the batch stops and names them for the rerun.
                status = 1;
                stuck = true;
                serverGone = true;
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("failure"), QStringLiteral("server-unreachable"));
                line.insert(QStringLiteral("reason"), e.message());
            } catch (const DataError& e) {
                // This file is lost, the next ones may well be stored: go on.
                status = 1;
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("failure"), QStringLiteral("database"));
                line.insert(QStringLiteral("reason"), e.message());
            }
        }
        // The failing file's own line is printed before the lines for the files it stops.
        print(line);
        if (!stuck)
            continue;
        if (serverGone && err)
            *err << serverLostText() << Qt::endl;
        // Example: with five files and a busy lock at index 1, files 2, 3 and 4 each get a
        // "not-read" line, and the status is 1.
        const QString notRead = serverGone ? notReadServerText() : notReadText();
        // The files left are named, so that the operator can read them again later.
        for (qsizetype k = i + 1; k < files.size(); ++k) {
            const QString name = FileNameBytes::printable(files.at(k));
            QJsonObject skipped;
            skipped.insert(QStringLiteral("file"), name);
            skipped.insert(QStringLiteral("stored"), false);
            skipped.insert(QStringLiteral("failure"), QStringLiteral("not-read"));
            skipped.insert(QStringLiteral("reason"), notRead);
            print(skipped);
            if (err)
                *err << name << ": " << notRead << Qt::endl;
        }
        // Nothing after the stuck file is loaded or handed to the handler.
        break;
    }
    return status;
}

int FamilyBatch::eachSheet(const QStringList& files, QTextStream& out, QTextStream& err,
                           const SheetHandler& handle) {
    // The handler receives the printable name already in the line, so the family sees the same
    // text the output shows.
    return eachFile(
        files, out,
        [&handle](const cv::Mat& picture, QJsonObject& line) {
            const SheetOutcome outcome =
                handle(picture, line.value(QStringLiteral("file")).toString());
            // The family's values go in first. "stored", "new" and "reason" are inserted after
            // them and replace any value with the same key.
            for (auto it = outcome.values.begin(); it != outcome.values.end(); ++it)
                line.insert(it.key(), it.value());
            const bool stored = outcome.kind == SheetOutcome::Kind::Stored;
            line.insert(QStringLiteral("stored"), stored);
            // "new" appears only on stored lines and "reason" only on lines that were not stored.
            if (stored)
                line.insert(QStringLiteral("new"), outcome.appended);
            else
                line.insert(QStringLiteral("reason"), outcome.reason);
        },
        &err);
}

std::function<void(int, qint64)> FamilyBatch::busyNotice(QTextStream& err, const QString& file) {
    // The flag lives in a shared_ptr so that every copy of the returned function shares one flag.
    // The message is printed once per notice made, i.e. once per file.
    auto told = std::make_shared<bool>(false);
    // `err` is captured by reference, so the stream must outlive the returned function. The
    // attempt number and elapsed time are not used.
    return [&err, file, told](int, qint64) {
        if (*told)
            return;
        *told = true;
        err << file << ": Veritabanı meşgul, tekrar deneniyor…" << Qt::endl;
    };
}

int FamilyBatch::guarded(const QString& parseError, const QString& usage, QTextStream& err,
                         const std::function<int()>& run) {
    // On a parse error, run is never called.
    if (!parseError.isEmpty()) {
        err << parseError << '\n' << usage << Qt::endl;
        return 2;
    }
    // Only std::exception and its subclasses become a message and status 2. Anything else thrown
    // by run propagates.
    try {
        return run();
    } catch (const std::exception& e) {
        err << e.what() << Qt::endl;
        return 2;
    }
}

int FamilyBatch::main(const QStringList& args, const QString& flag, const QString& resultsTable,
                      QTextStream& out, QTextStream& err,
                      const std::function<int(const Options&)>& run) {
    (void)out; // run writes the lines
    QString error;
    const auto options = parse(args, flag, resultsTable, &error);
    // guarded never calls run when a parse error is present, so *options is dereferenced only when
    // parse produced a value.
    return guarded(options ? QString() : error, usage(flag), err, [&] { return run(*options); });
}
