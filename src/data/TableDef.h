#pragma once

#include "FieldDef.h"
#include "SqlEngine.h"

#include <QList>
#include <QMap>
#include <QStringList>

// The definition of one table: its fields in order and its named row orders
// ("IDXRef" -> fields). Index names are compared without regard to case.
struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QMap<QString, QStringList> indexes;
    // Fields that name one record of the table (a result: exam, lesson or class, student).
    // Backed by a unique index, so no writer, however it races another, can store it twice.
    QStringList identity;
    // Fields that records are looked up by one at a time (a student by number for every sheet
    // read and every report card printed), each list followed by the fields of the order the
    // table is shown in: each list gets a plain index, so a look-up neither reads the whole
    // table nor sorts what it found.
    QList<QStringList> lookups;

    QString createSql(SqlEngine engine = SqlEngine::SQLite) const;
    // Statements that keep the field rules for rows written by any SQL statement: autoinc
    // fields get max+1 when no value is given (a trigger, and an index that makes max cheap),
    // texts are cut at their field's size. All are "IF NOT EXISTS": running them again
    // changes nothing. On PostgreSQL one BEFORE trigger does both, and the program's field
    // types are kept as column comments.
    QStringList supportSql(SqlEngine engine = SqlEngine::SQLite) const;
    // "CREATE UNIQUE INDEX IF NOT EXISTS" for the identity; empty when there is none.
    QString identityIndexSql(SqlEngine engine = SqlEngine::SQLite) const;
    QString identityIndexName() const { return name + QStringLiteral("_identity"); }
    QStringList fieldNames() const;
    QStringList indexFields(const QString& indexName, bool* found = nullptr) const;
};
