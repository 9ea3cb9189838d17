#include "Database.h"

#include "ConnectionSettings.h"
#include "DataError.h"
#include "DatabaseBusyError.h"
#include "DatabaseErrorText.h"
#include "DatabaseLog.h"
#include "ServerUnreachableError.h"
#include "TurkishFold.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

// The key of the one write lock every station's writer takes on a server (any fixed number;
// "PELMORA" in ASCII).
constexpr qint64 kServerWriteLockKey = 0x50454C4D4F5241;

// A server column as the program names and types it: its comment holds "Name TYPE".
static QPair<QString, QString> spelledColumn(const QString& stored, const QString& comment) {
    const int space = int(comment.indexOf(QLatin1Char(' ')));
    if (space > 0 && comment.left(space).compare(stored, Qt::CaseInsensitive) == 0)
        return {comment.left(space), comment.mid(space + 1)};
    return {stored, comment};
}

QHash<QString, QPair<QString, QString>> Database::serverColumns() const {
    QHash<QString, QPair<QString, QString>> out;
    if (!isServer())
        return out;
    // Another station (a newer program upgrading the schema, a copy replacing tables) may
    // change the tables under this connection: a small stamp of the schema's tables tells.
    QSqlQuery stamp(connection());
    QString now;
    if (stamp.exec(QStringLiteral(
            "SELECT COUNT(*), COALESCE(SUM(relnatts), 0), COALESCE(SUM(oid::bigint), 0), "
            "COALESCE(MAX(xmin::text::bigint), 0) FROM pg_catalog.pg_class WHERE relnamespace = "
            "current_schema()::regnamespace AND relkind = 'r'")) &&
        stamp.next())
        now = QStringLiteral("%1/%2/%3/%4")
                  .arg(stamp.value(0).toString(), stamp.value(1).toString(),
                       stamp.value(2).toString(), stamp.value(3).toString());
    if (m_serverColumns && !now.isEmpty() && now == m_serverColumnsStamp)
        return *m_serverColumns;
    m_serverColumnsStamp = now;
    QSqlQuery q(connection());
    q.exec(QStringLiteral(
        "SELECT a.attname, col_description(a.attrelid, a.attnum) FROM pg_catalog.pg_attribute a "
        "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid JOIN pg_catalog.pg_namespace n ON n.oid "
        "= c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = 'r' AND a.attnum > 0 "
        "AND NOT a.attisdropped AND col_description(a.attrelid, a.attnum) IS NOT NULL ORDER BY "
        "c.oid, a.attnum"));
    while (q.next()) {
        const QString stored = q.value(0).toString();
        if (!out.contains(stored))
            out.insert(stored, spelledColumn(stored, q.value(1).toString()));
    }
    m_serverColumns = out;
    return out;
}

QString Database::quoteIdentifier(const QString& name) {
    return quoteSqlIdentifier(name, SqlEngine::SQLite);
}

static Database::PasswordSource& passwordSource();

void Database::openServer(const ConnectionSettings& given, const QString& logDir) {
    close();
    ConnectionSettings settings = given;
    if (settings.password.isEmpty() && passwordSource())
        settings.password = passwordSource()(settings);
    m_server = settings;
    m_engine = SqlEngine::PostgreSQL;
    m_dataDir = logDir.isEmpty() ? QString() : QDir(logDir).absolutePath();
    m_connectionName = QStringLiteral("pelmora-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user);
        if (!settings.password.isEmpty())
            db.setPassword(settings.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=pelmora"));
        if (!db.isValid() || !db.open()) {
            const QString text = db.isValid() ? errorText(db.lastError())
                                              : QStringLiteral("QPSQL sürücüsü yüklenemedi");
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            m_connectionName.clear();
            DatabaseLog::write(
                m_dataDir,
                QStringLiteral("PostgreSQL %1 açılamadı: %2").arg(settings.display(), text));
            DatabaseErrorText::Kind kind = DatabaseErrorText::kindOfServer(QString(), text);
            if (kind == DatabaseErrorText::Kind::Other ||
                kind == DatabaseErrorText::Kind::ConnectionLost)
                kind = DatabaseErrorText::Kind::ServerDown;
            m_engine = SqlEngine::SQLite;
            if (kind == DatabaseErrorText::Kind::ServerDown)
                throw ServerUnreachableError(DatabaseErrorText::sentence(kind));
            throw DataError(DatabaseErrorText::sentence(kind));
        }
    }
    try {
        // Messages in a fixed language, so that the log reads the same on every server.
        exec(QStringLiteral("SET client_min_messages = warning"));
        setBusyTimeout(kDefaultBusyTimeoutMs);
        ensureServerFunctions();
    } catch (const DataError&) {
        close();
        throw;
    }
}

bool Database::reconnect() {
    if (!m_server)
        return false;
    const ConnectionSettings settings = *m_server;
    const QString logDir = m_dataDir;
    try {
        openServer(settings, logDir);
    } catch (const DataError&) {
        // Still a server database, only without a connection: statements fail as lost.
        m_engine = SqlEngine::PostgreSQL;
        m_server = settings;
        m_dataDir = logDir;
        return false;
    }
    emit dataChanged();
    return true;
}

void Database::ensureServerFunctions() {
    // tr_fold: the same Turkish folding as the SQLite function: I -> ı and İ -> i first, then
    // lower case by the ICU root locale (the database's own locale may be "C", which lowers
    // only A to Z). Created once per database; stations that start together may race.
    if (scalar(QStringLiteral("SELECT to_regprocedure('tr_fold(text)') IS NOT NULL")).toBool())
        return;
    try {
        exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION tr_fold(t text) RETURNS text LANGUAGE sql IMMUTABLE "
            "STRICT PARALLEL SAFE AS $$ SELECT lower(translate(t, 'Iİ', 'ıi') COLLATE "
            "\"und-x-icu\") $$"));
    } catch (const DataError&) {
        if (!scalar(QStringLiteral("SELECT to_regprocedure('tr_fold(text)') IS NOT NULL")).toBool())
            throw;
    }
}

qint64 Database::insertRow(const QString& sql, const QVariantList& values) {
    if (isServer()) {
        QSqlQuery q = exec(sql + QStringLiteral(" RETURNING rowid"), values);
        return q.next() ? q.value(0).toLongLong() : 0;
    }
    return exec(sql, values).lastInsertId().toLongLong();
}

int Database::storedVersion() {
    if (!isServer())
        return scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (!tableExists(versionTableName()))
        return 0;
    return scalar(QStringLiteral("SELECT MAX(surum) FROM %1").arg(quote(versionTableName())))
        .toInt();
}

void Database::setStoredVersion(int version) {
    if (!isServer()) {
        exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        return;
    }
    const QString table = quote(versionTableName());
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (surum INTEGER NOT NULL)").arg(table));
    exec(QStringLiteral("DELETE FROM %1").arg(table));
    exec(QStringLiteral("INSERT INTO %1 (surum) VALUES (?)").arg(table), {version});
}

static Database::PasswordSource& passwordSource() {
    static Database::PasswordSource source;
    return source;
}

void Database::setPasswordSource(PasswordSource source) {
    passwordSource() = std::move(source);
}

static std::optional<ConnectionSettings>& serverOverride() {
    static std::optional<ConnectionSettings> server;
    return server;
}

void Database::setServerOverride(const std::optional<ConnectionSettings>& server) {
    serverOverride() = server;
}

void Database::open(const QString& dataDir) {
    std::optional<ConnectionSettings> server = serverOverride();
    if (!server)
        server = ConnectionSettings::fromDataFolder(dataDir);
    if (server) {
        openServer(*server, dataDir);
        return;
    }
    openFile(dataDir);
}

void Database::openFile(const QString& dataDir) {
    close();
    m_engine = SqlEngine::SQLite;
    m_server.reset();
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
    if (isServer())
        return true; // the server keeps its own log; a copy goes through a dump
    try {
        QSqlQuery q = exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return q.next() && q.value(0).toInt() == 0;
    } catch (const DataError&) {
        return false;
    }
}

void Database::setBusyTimeout(int ms) {
    m_busyTimeoutMs = qMax(0, ms);
    if (isServer()) {
        // Every lock wait (the write lock above all) gives up after this; 0 would mean never.
        exec(QStringLiteral("SET lock_timeout = %1").arg(qMax(1, m_busyTimeoutMs)));
        return;
    }
    if (sqlite3* h = handle())
        sqlite3_busy_timeout(h, m_busyTimeoutMs);
}

void Database::raise(const QSqlError& error, const QString& sql) const {
    if (isServer()) {
        const QString text = errorText(error);
        const QString state = error.nativeErrorCode();
        DatabaseErrorText::Kind kind = DatabaseErrorText::kindOfServer(state, text);
        if (kind == DatabaseErrorText::Kind::Other && state.isEmpty() && !isOpen())
            kind = DatabaseErrorText::Kind::ConnectionLost;
        const QString sentence = DatabaseErrorText::sentence(kind, text);
        if (kind == DatabaseErrorText::Kind::Busy)
            throw DatabaseBusyError(sentence);
        DatabaseLog::write(
            m_dataDir, QStringLiteral("PostgreSQL %1: %2 | %3").arg(state, text, sql.simplified()));
        if (kind == DatabaseErrorText::Kind::ConnectionLost ||
            kind == DatabaseErrorText::Kind::ServerDown)
            throw ServerUnreachableError(sentence);
        throw DataError(sentence);
    }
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
    m_serverColumns.reset();
    m_depth = 0;
    m_rollbackOnly = false;
}

bool Database::isOpen() const {
    return !m_connectionName.isEmpty() && QSqlDatabase::database(m_connectionName, false).isOpen();
}

bool Database::isReadOnly() const {
    if (isServer())
        return false;
    sqlite3* h = m_connectionName.isEmpty() ? nullptr : handle();
    return h && sqlite3_db_readonly(h, "main") == 1;
}

QString Database::filePath() const {
    if (isServer())
        return QString();
    return QDir(m_dataDir).filePath(fileName());
}

QSqlDatabase Database::connection() const {
    if (m_connectionName.isEmpty())
        throw DataError(QStringLiteral("Veritabanı açık değil."));
    return QSqlDatabase::database(m_connectionName, false);
}

sqlite3* Database::handle() const {
    if (isServer())
        return nullptr;
    const QVariant v = connection().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

bool Database::tableExists(const QString& name) const {
    QSqlQuery q(connection());
    if (isServer()) {
        q.prepare(QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace "
                                 "n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                                 "AND c.relkind IN ('r','v','p','m') AND c.relname = ?"));
        q.addBindValue(
            quote(name).mid(1).chopped(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")));
        return q.exec() && q.next();
    }
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') "
                             "AND name = ? COLLATE NOCASE"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

QList<QPair<QString, QString>> Database::columns(const QString& table) const {
    QList<QPair<QString, QString>> cols;
    QSqlQuery q(connection());
    if (isServer()) {
        // The program's own field type (VARCHAR(20), AUTOINC) is kept as the column's
        // comment; columns added by hand fall back to the server's type name.
        q.prepare(QStringLiteral(
            "SELECT a.attname, COALESCE(col_description(a.attrelid, a.attnum), "
            "format_type(a.atttypid, a.atttypmod)) FROM pg_catalog.pg_attribute a WHERE "
            "a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped AND a.attname "
            "<> 'rowid' ORDER BY a.attnum"));
        q.addBindValue(quote(table));
        if (!q.exec())
            return cols;
        while (q.next())
            cols.append(spelledColumn(q.value(0).toString(), q.value(1).toString()));
        return cols;
    }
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
    if (isServer()) {
        q.prepare(QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN "
                                 "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
                                 "n.nspname = current_schema() AND c.relkind IN ('r','p') AND "
                                 "c.relname <> ? ORDER BY c.oid"));
        q.addBindValue(versionTableName());
        q.exec();
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    q.exec(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery q(connection());
    // Forward-only results come from the server row by row, and a second statement on the
    // connection drops the rest of the first: callers read one result while running others
    // (a loop over rows that writes), so server results are fetched whole.
    q.setForwardOnly(!isServer());
    if (isServer() && m_serverColumns) {
        static const QRegularExpression schemaChange(
            QStringLiteral("^\\s*(CREATE|ALTER|DROP|COMMENT)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        if (schemaChange.match(sql).hasMatch())
            m_serverColumns.reset();
    }
    // Qt's PostgreSQL driver prepares with SQL PREPARE, which takes no SET, CREATE, BEGIN or
    // other utility statement: those carry no values and go as they are.
    if (isServer() && values.isEmpty()) {
        if (!q.exec(sql))
            raise(q.lastError(), sql);
        return q;
    }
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
        if (isServer()) {
            exec(QStringLiteral("BEGIN"));
            try {
                // Waits at most the busy timeout (lock_timeout), then fails busy.
                exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kServerWriteLockKey});
            } catch (const DataError&) {
                try {
                    exec(QStringLiteral("ROLLBACK"));
                } catch (const DataError&) {
                }
                throw;
            }
        } else {
            exec(QStringLiteral("BEGIN IMMEDIATE"));
        }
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
    if (isServer()) {
        try {
            exec(QStringLiteral("ROLLBACK"));
        } catch (const DataError&) {
            // A lost connection: the server rolled the transaction back itself.
        }
        return;
    }
    sqlite3* h = handle();
    if (h && sqlite3_get_autocommit(h))
        return; // the engine already rolled back
    exec(QStringLiteral("ROLLBACK"));
}
