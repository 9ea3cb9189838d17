#pragma once

#include "FieldDef.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariant>

// What a Table and a Query have in common: a list of rows with one current row,
// navigation, typed field access and the signals grids and bound edits follow.
//
// Navigation follows the classic dataset rules: first() sets bof, next() on the last
// row sets eof instead of moving, last() sets eof, so `first(); while (!eof()) { ...;
// next(); }` visits every row once. Field names are matched without regard to case;
// an unknown field throws DataError.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };
    Q_ENUM(State)

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    virtual bool isOpen() const = 0;
    virtual int recordCount() const = 0;
    // 0-based position of the current row; -1 when there is none.
    virtual int recNo() const = 0;
    virtual State state() const { return State::Browse; }

    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return recordCount() == 0; }

    virtual QList<FieldDef> fieldDefs() const = 0;
    QStringList fieldNames() const;
    virtual int fieldIndex(const QString& name) const; // -1 when unknown
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    FieldDef fieldDef(const QString& name) const; // throws DataError when unknown

    // Value of the current row (the edit buffer while editing); null when there is no row.
    virtual QVariant value(const QString& field) const = 0;
    // Value of any visible row, for grids; does not move the current row.
    virtual QVariant valueAt(int row, int column) const = 0;

    QString asString(const QString& field) const;
    int asInteger(const QString& field) const;
    double asFloat(const QString& field) const;
    QDate asDate(const QString& field) const;
    QByteArray asBlob(const QString& field) const;
    bool isNull(const QString& field) const;

    // Text of a value as the program shows it: dates "dd.MM.yyyy", floats with the
    // locale's decimal separator and no grouping, null as "".
    static QString displayText(const FieldDef& def, const QVariant& v);
    // Parses a number written with the locale's decimal separator; "." is accepted too.
    static double parseFloat(const QString& text, bool* ok);
    // Accepts "dd.MM.yyyy" (also with one-digit day/month) and ISO "yyyy-MM-dd".
    static QDate parseDate(const QString& text);

signals:
    void currentChanged();
    void stateChanged(DataSet::State state);
    void rowsChanged();
    void fieldChanged(const QString& field);

protected:
    // Moves to row (clamped to the visible rows); a Table posts pending edits first.
    virtual void setCurrentRow(int row) = 0;
    // After the row set changed: positioned on the first row.
    void resetCursorFlags();
    void setCursorFlags(bool bof, bool eof) {
        m_bof = bof;
        m_eof = eof;
    }

private:
    bool m_eof = true;
    bool m_bof = true;
};
