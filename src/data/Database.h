#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

struct sqlite3;

// The one SQLite file "pelmora.db" inside the data folder. Owns its Qt SQL connection
// (unique name per instance), registers the Turkish case-folding SQL function tr_fold()
// and keeps nested transactions: only the outermost begin/commit reaches the engine.
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    static QString fileName() { return QStringLiteral("pelmora.db"); }

    // Creates the folder when missing and opens (or creates) the file. Throws DataError; a
    // file that fails the engine's quick integrity check is refused (the damaged-file
    // sentence, details in the log) before anything is written to it.
    void open(const QString& dataDir);
    void close();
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

    // Runs one statement with positional ("?") values; throws DataError on failure.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    // Convenience: first column of the first row (null when there is no row).
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // Every write transaction takes the write lock at its start (BEGIN IMMEDIATE): two
    // stations then wait for each other instead of both reading and then failing to write.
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

    static QString quoteIdentifier(const QString& name);

signals:
    void dataChanged();

private:
    void connectTo(const QString& name, const QString& options);
    bool onReadOnlyMedia() const;
    void refuseIfDamaged();

    QString m_dataDir;
    QString m_connectionName;
    int m_depth = 0;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    bool m_rollbackOnly = false;
};
