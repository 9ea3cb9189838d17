#pragma once

#include <QString>
#include <QVariant>

enum class FieldType { String, Integer, SmallInt, Float, Date, Blob, AutoInc };

// One column of a table: its name, type, text size (String only) and default value.
// The type and size are kept in the column's declared SQL type (VARCHAR(n), SMALLINT,
// DATE, AUTOINC ...) so that they can be read back from any existing database file.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // maximum characters of a String field; 0 = unlimited
    QVariant defaultValue;

    bool isText() const { return type == FieldType::String; }
    bool isNumeric() const {
        return type == FieldType::Integer || type == FieldType::SmallInt ||
               type == FieldType::Float || type == FieldType::AutoInc;
    }
    bool isIntegral() const {
        return type == FieldType::Integer || type == FieldType::SmallInt ||
               type == FieldType::AutoInc;
    }

    // Declared type used in CREATE TABLE / ADD COLUMN.
    QString sqlType() const;
    // Reads a declared type back ("VARCHAR(30)", "Float", "integer", "AUTOINC", ...).
    static FieldDef fromSqlType(const QString& name, const QString& declaredType);
};
