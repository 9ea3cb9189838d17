/*
 * Converts between FieldType and declared SQL type text in both directions. fromSqlType also
 * accepts spellings that sqlType never writes, such as DOUBLE, NUMERIC or BYTES.
 */
#include "FieldDef.h"

#include <QRegularExpression>

QString FieldDef::sqlType() const {
    switch (type) {
    case FieldType::String:
        // A size of 0 means unlimited and maps to TEXT; size 30 gives VARCHAR(30).
        return size > 0 ? QStringLiteral("VARCHAR(%1)").arg(size) : QStringLiteral("TEXT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case FieldType::Float:
        return QStringLiteral("FLOAT");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    case FieldType::AutoInc:
        // Deliberately not "INTEGER PRIMARY KEY": repeated explicit values must be kept.
        return QStringLiteral("AUTOINC");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("TEXT");
}

FieldDef FieldDef::fromSqlType(const QString& name, const QString& declaredType) {
    FieldDef f;
    f.name = name;
    const QString t = declaredType.trimmed().toUpper();
    // Only a sized CHAR, VARCHAR or CHARACTER gives a String with a size: "VARCHAR(30)" gives 30,
    // while a bare "VARCHAR" falls to the last branch as an unlimited String.
    static const QRegularExpression sized(
        QStringLiteral("^(?:VAR)?CHAR(?:ACTER)?\\s*\\((\\d+)\\)"));
    const auto m = sized.match(t);
    if (m.hasMatch()) {
        f.type = FieldType::String;
        f.size = m.captured(1).toInt();
    } else if (t.startsWith(QLatin1String("AUTOINC"))) {
        f.type = FieldType::AutoInc;
    } else if (t.startsWith(QLatin1String("SMALLINT"))) {
        f.type = FieldType::SmallInt;
    } else if (t.contains(QLatin1String("INT"))) {
        f.type = FieldType::Integer;
    } else if (t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
               t.contains(QLatin1String("REAL")) || t.startsWith(QLatin1String("NUMERIC")) ||
               t.startsWith(QLatin1String("DECIMAL")) || t.startsWith(QLatin1String("BCD"))) {
        f.type = FieldType::Float;
    } else if (t.startsWith(QLatin1String("DATE"))) {
        f.type = FieldType::Date;
    } else if (t.contains(QLatin1String("BLOB")) || t.startsWith(QLatin1String("GRAPHIC")) ||
               t.startsWith(QLatin1String("BYTES"))) {
        f.type = FieldType::Blob;
    } else {
        f.type = FieldType::String;
    }
    return f;
}
