#pragma once

#include "FieldDef.h"

#include <QList>
#include <QMap>
#include <QStringList>

// The definition of one table: its fields in order and its named row orders
// ("IDXRef" -> fields). Index names are compared without regard to case.
struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QMap<QString, QStringList> indexes;

    QString createSql() const;
    // Statements that keep autoinc fields filled for rows inserted by any SQL statement
    // (a trigger assigning max+1 when no value is given, and an index that makes max cheap).
    // All are "IF NOT EXISTS", so running them again changes nothing.
    QStringList supportSql() const;
    QStringList fieldNames() const;
    QStringList indexFields(const QString& indexName, bool* found = nullptr) const;
};
