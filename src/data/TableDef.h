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
    // Statements that keep the field rules for rows written by any SQL statement: autoinc
    // fields get max+1 when no value is given (a trigger, and an index that makes max cheap),
    // texts are cut at their field's size. All are "IF NOT EXISTS": running them again
    // changes nothing.
    QStringList supportSql() const;
    QStringList fieldNames() const;
    QStringList indexFields(const QString& indexName, bool* found = nullptr) const;
};
