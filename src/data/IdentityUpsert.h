#pragma once

#include "TableDef.h"

#include <QList>
#include <QPair>
#include <QVariant>

class Database;
class ImmediateWrite;

// Stores one record of a table that has an identity (TableDef::identity): the row with the
// same identity values is overwritten, otherwise a new row is inserted. The look-up and the
// write run in one ImmediateWrite, so two stations storing the same student's sheet at the
// same moment leave one row, the later one's values. The unique index on the identity is the
// database's own guard behind this.
//
// Values are written as a Table writes them: texts cut at their field's size (empty = null),
// dates as ISO text, an autoinc field that is not given gets max+1 on insert.
class IdentityUpsert {
public:
    struct Outcome {
        qint64 rowId = 0;
        bool inserted = false;
    };

    IdentityUpsert(Database& db, const TableDef& def);

    // Every field to write, the identity's fields included. Unknown fields throw DataError.
    void set(const QString& field, const QVariant& value);
    void clear() { m_values.clear(); }

    Outcome store(ImmediateWrite& write);

private:
    Database& m_db;
    const TableDef& m_def;
    QList<QPair<FieldDef, QVariant>> m_values;
};
