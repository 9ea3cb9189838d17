#pragma once

#include <QObject>
#include <QSqlDatabase>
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

    // Creates the folder when missing and opens (or creates) the file. Throws DataError.
    void open(const QString& dataDir);
    void close();
    bool isOpen() const;

    QString dataDir() const { return m_dataDir; }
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

    void transaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_depth > 0; }

    // Called after a statement changed data outside the Table objects (Query::execute),
    // so that open tables drop their cached row contents.
    void notifyChanged() { emit dataChanged(); }

    static QString quoteIdentifier(const QString& name);

signals:
    void dataChanged();

private:
    QString m_dataDir;
    QString m_connectionName;
    int m_depth = 0;
    bool m_rollbackOnly = false;
};
