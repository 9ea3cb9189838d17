#pragma once

#include "DataSet.h"

#include <QMap>
#include <QVector>

class Database;

// A statement built line by line, opened as a read-only result set or executed.
//
// Values from users or files are bound with bindValue(":name", v) and never spliced into
// the text. execute() runs several statements separated by ";" (outside quotes) in one
// transaction, rolled back when one fails. ALTER TABLE with several ADD COLUMN
// [IF NOT EXISTS] / DROP COLUMN [IF EXISTS] clauses is translated for the engine
// (SqlDialect). Changing the text closes the query and forgets the bound values.
class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(Database* db, QObject* parent = nullptr);
    ~Query() override;

    void clear();
    void add(const QString& line);
    void setText(const QString& text);
    QString text() const;
    QStringList lines() const { return m_lines; }
    // Replaces the text's lines and keeps the bound values (a line rewritten after the fact).
    void setLines(const QStringList& lines);

    // name with or without the leading ':'.
    void bindValue(const QString& name, const QVariant& value);

    void open();
    void execute();
    void close();
    bool isOpen() const override { return m_open; }
    // Rows changed by the last execute() (sum over its statements).
    int rowsAffected() const { return m_rowsAffected; }

    int recordCount() const override { return m_rows.size(); }
    int recNo() const override { return m_row; }
    QList<FieldDef> fieldDefs() const override { return m_fields; }
    QVariant value(const QString& field) const override;
    QVariant valueAt(int row, int column) const override;

protected:
    void setCurrentRow(int row) override;

private:
    Database* m_db;
    QStringList m_lines;
    QMap<QString, QVariant> m_bindings; // lower-case name without ':'
    bool m_open = false;
    QList<FieldDef> m_fields;
    QVector<QVector<QVariant>> m_rows;
    int m_row = -1;
    int m_rowsAffected = 0;
};
