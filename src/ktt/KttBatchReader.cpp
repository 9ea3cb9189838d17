#include "KttBatchReader.h"

#include "Database.h"
#include "FamilyBatch.h"
#include "KttExam.h"
#include "KttFilters.h"
#include "KttSheetReader.h"
#include "KttSheetScorer.h"
#include "Schema.h"
#include "TDM.h"
#include "Table.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTextStream>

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
    if (o.lesson.isEmpty() || o.examCode.isEmpty())
        return fail(QStringLiteral("--ktt eksik"));
    if (o.branch.isEmpty() != o.cls.isEmpty())
        return fail(QStringLiteral("--class ve --branch birlikte verilmeli"));
    if (o.files.isEmpty())
        return fail(QStringLiteral("okunacak dosya yok"));
    // A value longer than its field would be cut when stored and then match a different
    // exam (or none): refuse it here, where it was typed.
    const QList<std::pair<QString, QString>> sized = {{QStringLiteral("Ders"), o.lesson},
                                                      {QStringLiteral("SinavKd"), o.examCode},
                                                      {QStringLiteral("Sinif"), o.cls},
                                                      {QStringLiteral("Sube"), o.branch}};
    const TableDef& results = Schema::table(QStringLiteral("SnvSonuc"));
    const QStringList labels = {QStringLiteral("ders adı"), QStringLiteral("sınav kodu"),
                                QStringLiteral("sınıf"), QStringLiteral("şube")};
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

// The stored row as the database holds it, whatever the results' filter shows.
QJsonObject storedRecord(Database& db, qint64 rowId) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT OgrNo, KT, Cevap, DCevap, Kontrol, SS, D, Y, N, "
                                         "Puan, Yuzde FROM SnvSonuc WHERE rowid = ?"),
                          {rowId});
    QJsonObject o;
    if (!q.next())
        return o;
    o.insert(QStringLiteral("OgrNo"), q.value(0).toInt());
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
    if (!QFileInfo(options.dataDir).isDir() && !QDir().mkpath(options.dataDir)) {
        err << "Veri klasörü açılamadı: " << options.dataDir << Qt::endl;
        return 2;
    }
    TDM dm(options.dataDir, nullptr);
    if (!dm.startupError().isEmpty()) {
        err << dm.startupError() << Qt::endl;
        return 2;
    }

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
    QString current;
    QString toldBusy;
    // Another station holding the lock: waited for (up to 30 s a file), said once per file.
    scorer.setRetryObserver([&](int, qint64) {
        if (toldBusy == current)
            return;
        toldBusy = current;
        err << current << ": Veritabanı meşgul, tekrar deneniyor…" << Qt::endl;
    });
    return FamilyBatch::eachFile(
        options.files, out,
        [&](const cv::Mat& picture, QJsonObject& line) {
            current = line.value(QStringLiteral("file")).toString();
            const KttSheetRead read =
                KttSheetReader::read(picture, KttSheetReader::settingsFrom(dm));
            if (read.status != KttSheetRead::Status::Sheet) {
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("reason"), read.reason);
                return;
            }
            const KttStoreResult r = scorer.store(read.decoded.number, read.decoded.booklet,
                                                  read.answers(), exam, &read.evidence);
            if (r.status == KttStoreResult::Status::StudentNotFound) {
                line.insert(QStringLiteral("stored"), false);
                line.insert(QStringLiteral("OgrNo"), r.numberText.toInt());
                line.insert(QStringLiteral("reason"),
                            r.numberText + QStringLiteral(" Nolu Öğrenci Bulunamadı"));
                return;
            }
            const QJsonObject rec = storedRecord(*dm.database(), r.rowId);
            for (auto it = rec.begin(); it != rec.end(); ++it)
                line.insert(it.key(), it.value());
            line.insert(QStringLiteral("stored"), true);
            line.insert(QStringLiteral("new"), r.appended);
        },
        &err);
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
