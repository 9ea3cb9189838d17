#include "Database.h"

#include "DataError.h"
#include "DatabaseBusyError.h"
#include "DatabaseErrorText.h"
#include "DatabaseLog.h"
#include "TurkishFold.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <sqlite3.h>

namespace {
QAtomicInt connectionCounter;

QString errorText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}
} // namespace

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database() {
    close();
}

QString Database::quoteIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

void Database::open(const QString& dataDir) {
    close();
    QDir dir(dataDir);
    if (!dir.exists() && !QDir().mkpath(dataDir))
        throw DataError(QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(dataDir));
    m_dataDir = QDir(dataDir).absolutePath();
    connectTo(filePath(), QString());
    try {
        refuseIfDamaged();
    } catch (const DataError&) {
        if (!onReadOnlyMedia())
            throw;
        // A folder nobody may write to (a backup on a CD, a share opened for reading): the
        // engine can neither find nor make the shared index a write-ahead-logged file is read
        // with, and reads the file as it lies instead. The file cannot change there.
        QUrl uri = QUrl::fromLocalFile(filePath());
        uri.setQuery(QStringLiteral("immutable=1"));
        connectTo(uri.toString(QUrl::FullyEncoded),
                  QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        refuseIfDamaged();
    }
    // LIKE compares exactly like "="; case-insensitive filters fold both sides themselves.
    exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    setBusyTimeout(kDefaultBusyTimeoutMs);
    // Several reading stations may share one data folder: with a write-ahead log readers
    // never wait for a writer and a writer waits only for the other writer.
    try {
        exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    } catch (const DataError&) {
        // A read-only folder keeps its journal mode; the log has the reason.
    }
}

void Database::connectTo(const QString& name, const QString& options) {
    m_connectionName = QStringLiteral("pelmora-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(name);
        db.setConnectOptions(options);
        if (!db.open()) {
            const QString text = errorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            m_connectionName.clear();
            DatabaseLog::write(m_dataDir, QStringLiteral("%1 açılamadı: %2").arg(filePath(), text));
            throw DataError(DatabaseErrorText::sentence(DatabaseErrorText::Kind::CannotOpen));
        }
    }
    if (!TurkishFold::registerSqlFunction(handle())) {
        close();
        throw DataError(DatabaseErrorText::sentence(DatabaseErrorText::Kind::CannotOpen));
    }
    // Result codes that tell a busy lock from a full disk or a damaged file.
    sqlite3_extended_result_codes(handle(), 1);
}

bool Database::onReadOnlyMedia() const {
    const QFileInfo folder(m_dataDir);
    const QFileInfo file(filePath());
    const QFileInfo log(filePath() + QStringLiteral("-wal"));
    // A log with writes in it would be passed over: such a folder is refused as before.
    return file.isFile() && !folder.isWritable() && !file.isWritable() &&
           (!log.exists() || log.size() == 0);
}

void Database::refuseIfDamaged() {
    // Results stored into a damaged file could not be told from sound ones afterwards, and
    // every write may spread the damage: such a file is refused before anything touches it.
    // The quick check reads every page once (it skips only the index-to-table cross check).
    QStringList problems;
    try {
        QSqlQuery q = exec(QStringLiteral("PRAGMA quick_check"));
        while (q.next())
            problems << q.value(0).toString();
        if (q.lastError().isValid())
            problems << errorText(q.lastError());
    } catch (const DatabaseBusyError&) {
        close();
        throw;
    } catch (const DataError& e) {
        // Already logged with the engine's text; only damage is this check's business.
        const int code = sqlite3_extended_errcode(handle());
        if (DatabaseErrorText::kindOf(code) != DatabaseErrorText::Kind::Damaged) {
            close();
            throw;
        }
        problems << e.message();
    }
    if (problems == QStringList{QStringLiteral("ok")})
        return;
    DatabaseLog::write(m_dataDir,
                       QStringLiteral("%1 bütünlük denetiminden geçmedi, açılmadı: %2")
                           .arg(filePath(), problems.join(QStringLiteral(" | ")).left(4000)));
    close();
    throw DataError(DatabaseErrorText::sentence(DatabaseErrorText::Kind::Damaged));
}

bool Database::checkpoint() {
    try {
        QSqlQuery q = exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return q.next() && q.value(0).toInt() == 0;
    } catch (const DataError&) {
        return false;
    }
}

void Database::setBusyTimeout(int ms) {
    m_busyTimeoutMs = qMax(0, ms);
    if (sqlite3* h = handle())
        sqlite3_busy_timeout(h, m_busyTimeoutMs);
}

void Database::raise(const QSqlError& error, const QString& sql) const {
    bool ok = false;
    int code = error.nativeErrorCode().toInt(&ok);
    if (!ok || code == 0) {
        sqlite3* h = m_connectionName.isEmpty() ? nullptr : handle();
        code = h ? sqlite3_extended_errcode(h) : 0;
    }
    const QString text = errorText(error);
    const DatabaseErrorText::Kind kind = DatabaseErrorText::kindOf(code);
    const QString sentence = DatabaseErrorText::sentence(kind, text);
    // A lock held by another station is an ordinary moment of shared work, met again and
    // again while a writer waits; whoever finally gives up logs that once.
    if (kind == DatabaseErrorText::Kind::Busy)
        throw DatabaseBusyError(sentence);
    DatabaseLog::write(m_dataDir,
                       QStringLiteral("SQLite %1: %2 | %3").arg(code).arg(text, sql.simplified()));
    throw DataError(sentence);
}

void Database::close() {
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_depth = 0;
    m_rollbackOnly = false;
}

bool Database::isOpen() const {
    return !m_connectionName.isEmpty() && QSqlDatabase::database(m_connectionName, false).isOpen();
}

bool Database::isReadOnly() const {
    sqlite3* h = m_connectionName.isEmpty() ? nullptr : handle();
    return h && sqlite3_db_readonly(h, "main") == 1;
}

QString Database::filePath() const {
    return QDir(m_dataDir).filePath(fileName());
}

QSqlDatabase Database::connection() const {
    if (m_connectionName.isEmpty())
        throw DataError(QStringLiteral("Veritabanı açık değil."));
    return QSqlDatabase::database(m_connectionName, false);
}

sqlite3* Database::handle() const {
    const QVariant v = connection().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

bool Database::tableExists(const QString& name) const {
    QSqlQuery q(connection());
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                             "AND name = ? COLLATE NOCASE"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

QList<QPair<QString, QString>> Database::columns(const QString& table) const {
    QList<QPair<QString, QString>> cols;
    QSqlQuery q(connection());
    // table_info cannot take a bound name; the name is quoted as an identifier.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table))))
        return cols;
    while (q.next())
        cols.append({q.value(1).toString(), q.value(2).toString()});
    return cols;
}

QStringList Database::tableNames() const {
    QStringList names;
    QSqlQuery q(connection());
    q.exec(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        raise(q.lastError(), sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        raise(q.lastError(), sql);
    return q;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery q = exec(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

void Database::transaction() {
    if (m_depth == 0) {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        m_rollbackOnly = false;
    }
    ++m_depth;
}

void Database::commit() {
    if (m_depth <= 0)
        return;
    if (--m_depth > 0)
        return;
    if (m_rollbackOnly) {
        m_rollbackOnly = false;
        exec(QStringLiteral("ROLLBACK"));
        throw DataError(QStringLiteral("İşlem geri alındı: içindeki bir adım başarısız oldu."));
    }
    try {
        exec(QStringLiteral("COMMIT"));
    } catch (const DataError&) {
        try {
            exec(QStringLiteral("ROLLBACK"));
        } catch (const DataError&) {
        }
        throw;
    }
}

void Database::rollback() {
    if (m_depth <= 0)
        return;
    if (--m_depth > 0) {
        // An inner step failed: the outer transaction may not commit any more.
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    sqlite3* h = handle();
    if (h && sqlite3_get_autocommit(h))
        return; // the engine already rolled back
    exec(QStringLiteral("ROLLBACK"));
}
