#pragma once

#include "ConnectionSettings.h"
#include "SqlEngine.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>
#include <optional>
struct sqlite3;

// The one SQLite file "pelmora.db" inside the data folder, or a database on a PostgreSQL
// server shared by several stations. Owns its Qt SQL connection (unique name per instance),
// provides the Turkish case-folding SQL function tr_fold() on both engines and keeps nested
// transactions: only the outermost begin/commit reaches the engine.
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    static QString fileName() { return QStringLiteral("pelmora.db"); }

    // Creates the folder when missing and opens (or creates) the file. Throws DataError; a
    // file that fails the engine's quick integrity check is refused (the damaged-file
    // sentence, details in the log) before anything is written to it.
    // A folder holding "baglanti.ini" is opened on the PostgreSQL server it names instead.
    void open(const QString& dataDir);
    // The folder's own SQLite file, whatever baglanti.ini or the tools' --database say (a
    // backup's snapshot, a copy's source or target file).
    void openFile(const QString& dataDir);
    // Where the password of a server connection comes from (the system keychain, set by the
    // program at start-up); without one, libpq's PGPASSWORD or ~/.pgpass.
    using PasswordSource = std::function<QString(const ConnectionSettings&)>;
    static void setPasswordSource(PasswordSource source);
    // Every data folder opened from now on uses this server, whatever the folder holds
    // (the tools' --database); nothing puts the folders back on their own setting.
    static void setServerOverride(const std::optional<ConnectionSettings>& server);
    // Connects to a PostgreSQL database; `logDir` receives the log (the local data folder).
    // Settings without a password take the password source's.
    // Throws DataError with the sentence for a server that is down, a refused login or a
    // missing database.
    void openServer(const ConnectionSettings& settings, const QString& logDir);
    // A server connection that was lost is made again with the same settings; true when the
    // server answers. Tables keep working on this object; their cached rows are dropped.
    // Never throws (the log has why it failed).
    bool reconnect();
    void close();
    SqlEngine engine() const { return m_engine; }
    bool isServer() const { return m_engine == SqlEngine::PostgreSQL; }
    bool isOpen() const;

    QString dataDir() const { return m_dataDir; }
    // True when the engine opened the file for reading only (a folder or file without write
    // permission, read-only media).
    bool isReadOnly() const;
    QString filePath() const;
    QString connectionName() const { return m_connectionName; }
    QSqlDatabase connection() const;
    sqlite3* handle() const;

    // True for a table or view of that name (case-insensitive, as the engine compares).
    bool tableExists(const QString& name) const;
    // Declared columns (name, declared type) of a table or view; empty when it is missing.
    QList<QPair<QString, QString>> columns(const QString& table) const;
    QStringList tableNames() const;
    // Server only: every column of the program's tables by its stored (lower-case) name, with
    // the program's spelling and declared type; the first table's wins where names repeat.
    // Kept while the schema's tables stay as they were (checked with a small stamp each call,
    // so that a change by another station or connection is seen).
    QHash<QString, QPair<QString, QString>> serverColumns() const;

    // Runs one statement with positional ("?") values; throws DataError on failure.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    // Convenience: first column of the first row (null when there is no row).
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // Runs an INSERT and returns the row id of the new row.
    qint64 insertRow(const QString& sql, const QVariantList& values);

    // A number kept with the database for one-time data changes (SQLite's user_version).
    int storedVersion();
    void setStoredVersion(int version);

    // Every write transaction takes the write lock at its start: two stations then wait for
    // each other instead of both reading and then failing to write. SQLite: BEGIN IMMEDIATE;
    // PostgreSQL: BEGIN and a transaction-scoped advisory lock, which every station's
    // writer asks for and the server frees at commit, rollback or a lost connection.
    void transaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

    // How long one statement waits for another connection's lock before it fails busy.
    void setBusyTimeout(int ms);
    int busyTimeout() const { return m_busyTimeoutMs; }
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    // Logs the engine's text and `sql` to the data folder's log and throws the user's
    // sentence for it: DatabaseBusyError for a lock held by another writer, DataError else.
    [[noreturn]] void raise(const QSqlError& error, const QString& sql) const;

    // Moves everything the write-ahead log holds into the database file and empties the log,
    // so that a copy of the file alone (a backup) has every committed write. False when
    // another connection kept part of the log in use; never throws.
    bool checkpoint();

    // Called after a statement changed data outside the Table objects (Query::execute),
    // so that open tables drop their cached row contents.
    void notifyChanged() { emit dataChanged(); }

    // Quoted for the SQLite engine (callers without a database at hand).
    static QString quoteIdentifier(const QString& name);
    // Quoted for this database's engine.
    QString quote(const QString& name) const { return quoteSqlIdentifier(name, m_engine); }
    // Names the engine keeps for itself (the hidden row id and the version table).
    static QString versionTableName() { return QStringLiteral("pelmora_surum"); }

signals:
    void dataChanged();

private:
    void connectTo(const QString& name, const QString& options);
    bool onReadOnlyMedia() const;
    void refuseIfDamaged();

    void ensureServerFunctions();

    SqlEngine m_engine = SqlEngine::SQLite;
    std::optional<ConnectionSettings> m_server;
    mutable std::optional<QHash<QString, QPair<QString, QString>>> m_serverColumns;
    mutable QString m_serverColumnsStamp;
    QString m_dataDir;
    QString m_connectionName;
    int m_depth = 0;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    bool m_rollbackOnly = false;
};
