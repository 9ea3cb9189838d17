#include "DatabaseSnapshot.h"

#include "DataError.h"
#include "Database.h"
#include "DatabaseCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString DatabaseSnapshot::write(Database& db, const QString& folder) {
    const QString path = QDir(folder).filePath(Database::fileName());
    if (QFileInfo::exists(path))
        throw DataError(QStringLiteral("Yedeğin veritabanı dosyası zaten var: %1").arg(path));
    if (!db.isServer()) {
        db.exec(QStringLiteral("VACUUM INTO ?"), {path});
        return path;
    }
    if (db.inTransaction())
        throw DataError(QStringLiteral("Yedek, yarım kalmış bir yazma işlemi sürerken alınamaz."));
    Database file;
    file.openFile(folder);
    // One snapshot for every table: results stored meanwhile by other stations are either
    // wholly in the copy or not at all, and nobody waits for the backup.
    db.exec(QStringLiteral("START TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    try {
        DatabaseCopy::copy(db, file, false);
    } catch (...) {
        try {
            db.exec(QStringLiteral("ROLLBACK"));
        } catch (const DataError&) {
            // A lost connection ended the transaction already.
        }
        file.close();
        QFile::remove(path);
        throw;
    }
    db.exec(QStringLiteral("COMMIT"));
    file.close();
    return path;
}
