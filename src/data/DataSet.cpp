/*
 * Builds cursor movement and typed field reads on top of the data set's row, count and value
 * members. Each move calls setCurrentRow, then setCursorFlags; first() raises the first flag and
 * last() raises the second, and an empty set raises both. Fields are looked up by name without
 * regard to case. asString formats through displayText. Numeric reads accept strings in the
 * current locale or the C locale, and null values read as 0, an empty date or an empty string.
 */
#include "DataSet.h"

#include "DataError.h"

#include <QLocale>

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::first() {
    setCurrentRow(0);
    setCursorFlags(true, recordCount() == 0);
}

// Moving past the last row keeps the position and raises only the end flag. For example, with 3
// rows at recNo 2, 2 + 1 < 3 fails, so the cursor stays at 2 with flags false and true.
void DataSet::next() {
    const int before = recNo();
    if (recordCount() == 0) {
        setCursorFlags(true, true);
        return;
    }
    if (before + 1 < recordCount()) {
        setCurrentRow(before + 1);
        setCursorFlags(false, recordCount() == 0);
    } else {
        setCurrentRow(before); // posts pending edits like any move
        setCursorFlags(recordCount() == 0, true);
    }
}

void DataSet::prior() {
    const int before = recNo();
    if (recordCount() == 0) {
        setCursorFlags(true, true);
        return;
    }
    // At row 0 the cursor stays and raises the start flag instead of moving to -1.
    if (before > 0) {
        setCurrentRow(before - 1);
        setCursorFlags(false, false);
    } else {
        setCurrentRow(0);
        setCursorFlags(true, recordCount() == 0);
    }
}

void DataSet::last() {
    setCurrentRow(recordCount() - 1);
    // An empty set raises both flags; otherwise only the end flag.
    setCursorFlags(recordCount() == 0, true);
}

void DataSet::moveTo(int row) {
    setCurrentRow(row);
    const bool empty = recordCount() == 0;
    // An arbitrary jump clears both flags unless the set is empty.
    setCursorFlags(empty, empty);
}

void DataSet::resetCursorFlags() {
    setCursorFlags(true, recordCount() == 0);
}

QStringList DataSet::fieldNames() const {
    QStringList names;
    for (const FieldDef& f : fieldDefs())
        names << f.name;
    return names;
}

// The first case-insensitive match wins, so "ders" finds "Ders". The result is -1 when no field
// matches, and fieldDef turns that into a DataError.
int DataSet::fieldIndex(const QString& name) const {
    const QList<FieldDef> defs = fieldDefs();
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

FieldDef DataSet::fieldDef(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataError(QStringLiteral("Alan bulunamadı: %1").arg(name));
    return fieldDefs().at(i);
}

QString DataSet::displayText(const FieldDef& def, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    switch (def.type) {
    case FieldType::Float: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return v.toString();
        QLocale loc;
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        // Uses the shortest text that reads back to the same double, with no group separator.
        // Under a locale with comma decimals, 1234.5 shows as "1234,5".
        return loc.toString(d, 'g', QLocale::FloatingPointShortest);
    }
    case FieldType::Date: {
        // A date stored as text is parsed and shown as dd.MM.yyyy; text that does not parse is
        // shown unchanged.
        const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : parseDate(v.toString());
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : v.toString();
    }
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Tries the current locale first, then the C locale, and both reject group separators. Under a
// comma locale, "3,5" gives 3.5 at once, and "3.5" fails there but succeeds in the C locale.
// "1.234,5" fails both, so ok is false and 0.0 is returned.
double DataSet::parseFloat(const QString& text, bool* ok) {
    const QString t = text.trimmed();
    QLocale loc;
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool good = false;
    double d = loc.toDouble(t, &good);
    if (!good) {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        d = c.toDouble(t, &good);
    }
    if (ok)
        *ok = good;
    return good ? d : 0.0;
}

// Tries zero-padded day and month first, then unpadded ones, then ISO on the first ten characters,
// so any time part after the date is ignored. Empty text gives an invalid date.
QDate DataSet::parseDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

QString DataSet::asString(const QString& field) const {
    return displayText(fieldDef(field), value(field));
}

int DataSet::asInteger(const QString& field) const {
    const FieldDef def = fieldDef(field);
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return 0;
    // A double is rounded with qRound, so 2.5 gives 3. A string is tried as a whole number first,
    // then through parseFloat, so "7,6" under a comma locale gives 8. Anything else throws a
    // DataError naming the field.
    switch (v.typeId()) {
    case QMetaType::Double:
        return qRound(v.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (ok)
            return i;
        const double d = parseFloat(v.toString(), &ok);
        if (ok)
            return qRound(d);
        throw DataError(
            QStringLiteral("'%1' geçerli bir tamsayı değil (%2).").arg(v.toString(), def.name));
    }
    default:
        return v.toInt();
    }
}

double DataSet::asFloat(const QString& field) const {
    const FieldDef def = fieldDef(field);
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return 0.0;
    // Only string values are parsed. Text that neither locale accepts throws, instead of quietly
    // becoming 0.
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = parseFloat(v.toString(), &ok);
        if (!ok)
            throw DataError(
                QStringLiteral("'%1' geçerli bir sayı değil (%2).").arg(v.toString(), def.name));
        return d;
    }
    return v.toDouble();
}

QDate DataSet::asDate(const QString& field) const {
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return parseDate(v.toString());
}

QByteArray DataSet::asBlob(const QString& field) const {
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return {};
    // Text is returned as UTF-8 bytes, the same encoding displayText uses to turn a Blob back into
    // text.
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

bool DataSet::isNull(const QString& field) const {
    const QVariant v = value(field);
    // An invalid variant and a typed null both count as null, matching how the as* readers return
    // their empty values.
    return !v.isValid() || v.isNull();
}
