#pragma once

#include "DataSet.h"
#include "TableDef.h"

#include <QHash>
#include <QVector>

class Database;

// One table, shared by every window that works on it: one current record, a state
// (browse, edit, insert) with an edit buffer, a filter and a row order.
//
// Only the rowids of the visible rows (under the filter, in the index order) are held;
// row contents are fetched in small pages when a grid or the program reads them, so
// opening a table of 100,000 rows does not read them. Filters and locate run in SQL
// with bound values.
//
// Filter text: comparisons `Field op value` with op one of = <> < > <= >= like,
// `Field is [not] null`, joined by And / Or / Not and parentheses; values are quoted
// texts ('it''s') or bare numbers. Case-insensitive filters fold Turkish letters
// (I/ı and İ/i are different letters). `Field = ''` also matches a null field.
//
// Writes: text is cut at the field's size; text written into a float field is read
// with the locale's decimal separator ("." accepted too); an autoinc field without a
// value gets max+1 on insert, an explicit value is kept even when repeated. Moving,
// refreshing or changing the filter while editing posts the edits first (cancels an
// unmodified edit).
class Table : public DataSet {
    Q_OBJECT
public:
    Table(Database* db, const TableDef& def, QObject* parent = nullptr);
    // A table known only by name: its fields are read from the database on open().
    Table(Database* db, const QString& tableName, QObject* parent = nullptr);
    ~Table() override;

    QString tableName() const { return m_def.name; }
    const TableDef& definition() const { return m_def; }
    Database* database() const { return m_db; }

    bool exists() const;
    // Creates the table from its definition (and the SQL indexes behind its index names).
    void create();
    // Adds the autoinc support (see TableDef::supportSql) to a table made by an older version.
    void ensureSupport();
    void open();
    void close();
    bool isOpen() const override { return m_open; }
    // Re-reads the visible rows, keeping the current record when it is still visible.
    void refresh();

    int recordCount() const override;
    int recNo() const override { return m_row; }
    State state() const override { return m_state; }
    bool isModified() const;

    // Finds the first visible row (in index order) whose fields, named in `fields`
    // joined by ";", equal `values` exactly (case-sensitive, whole value; a null value
    // matches a null field). Makes it current and returns true; false leaves the
    // current record where it was.
    bool locate(const QString& fields, const QVariantList& values);

    void append();
    void edit();
    void post();
    void cancel();
    void remove();

    void setFilter(const QString& filter);
    QString filter() const { return m_filter; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    void setFilterCaseInsensitive(bool on);
    bool filterCaseInsensitive() const { return m_caseInsensitive; }

    // Row order by a named index of the definition; "" = order of entry.
    void setIndexName(const QString& name);
    QString indexName() const { return m_indexName; }

    QList<FieldDef> fieldDefs() const override { return m_fields; }
    int fieldIndex(const QString& name) const override;
    QVariant value(const QString& field) const override;
    QVariant valueAt(int row, int column) const override;
    qint64 currentRowId() const;

    // Writing needs the edit or insert state (DataError otherwise).
    void setValue(const QString& field, const QVariant& value);
    void setAsString(const QString& field, const QString& text);
    void setAsInteger(const QString& field, qint64 v) { setValue(field, v); }
    void setAsFloat(const QString& field, double v) { setValue(field, v); }
    void setAsDate(const QString& field, const QDate& v) { setValue(field, v); }
    void setAsBlob(const QString& field, const QByteArray& v) { setValue(field, v); }
    void clearField(const QString& field) { setValue(field, QVariant()); }

protected:
    void setCurrentRow(int row) override;

private:
    void requireOpen() const;
    void checkBrowseMode();
    void loadRowIds();
    // Position of a row id among the visible rows, -1 when it is not visible.
    int rowOf(qint64 rowId) const;
    void reload(qint64 keepRowId, int fallbackRow);
    const QVector<QVariant>* rowValues(int row) const;
    QVariant normalise(const FieldDef& def, const QVariant& v) const;
    QString orderClause() const;
    QString selectList() const;
    void setState(State s);
    void applyFilterSql();
    QVariant lookupValue(const FieldDef& def, const QVariant& v) const;
    void dropCache();

    Database* m_db;
    TableDef m_def;
    QList<FieldDef> m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> column
    bool m_open = false;

    QString m_filter;
    bool m_filtered = false;
    bool m_caseInsensitive = false;
    QString m_indexName;
    QString m_whereSql;
    QVariantList m_whereValues;

    QVector<qint64> m_rowIds;
    mutable QHash<qint64, int> m_rowIndex; // row id -> position in m_rowIds; empty = not built
    int m_row = -1;
    mutable QHash<qint64, QVector<QVariant>> m_cache;

    State m_state = State::Browse;
    QVector<QVariant> m_buffer;
    QVector<bool> m_modified;
    int m_rowBeforeInsert = -1;
};
