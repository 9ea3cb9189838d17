/*
 * Maps the register grid's columns to search boxes and turns a box's text into a filter expression
 * for the student table. The class, first-name and surname boxes match by prefix, using LIKE with
 * a trailing %. The branch box matches by equality. The number box matches by the parsed whole
 * number, or gives no filter at all. Text typed by the operator always goes through quote.
 */
#include "StudentSearch.h"

#include "WholeNumber.h"

std::optional<StudentSearch::Box> StudentSearch::boxForField(const QString& field) {
    if (field == QLatin1String("Sinif"))
        return Box::Sinif;
    if (field == QLatin1String("Sube"))
        return Box::Sube;
    if (field == QLatin1String("OgrNo"))
        return Box::OgrNo;
    if (field == QLatin1String("Ad"))
        return Box::Ad;
    if (field == QLatin1String("Soyad"))
        return Box::Soyad;
    return std::nullopt;
}

// For example, O'Brien becomes 'O''Brien', so an apostrophe in a name cannot end the literal
// early.
QString StudentSearch::quote(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// For example, the class box with text 10 gives Sinif like '10%', and the branch box with text A
// gives Sube='A'.
std::optional<QString> StudentSearch::filterFor(Box box, const QString& text) {
    switch (box) {
    case Box::Sinif:
        return QStringLiteral("Sinif like ") + quote(text + QLatin1Char('%'));
    case Box::Sube:
        return QStringLiteral("Sube=") + quote(text);
    case Box::OgrNo: {
        // The number goes in as the parsed value, so nothing but digits reaches the filter.
        const std::optional<int> number = WholeNumber::parse(text);
        if (!number)
            return std::nullopt;
        return QStringLiteral("OgrNo=") + QString::number(*number);
    }
    case Box::Ad:
        return QStringLiteral("Ad Like ") + quote(text + QLatin1Char('%'));
    case Box::Soyad:
        return QStringLiteral("SoyAd Like ") + quote(text + QLatin1Char('%'));
    }
    // This is reached only for a value outside the enumeration, because every named box returns
    // inside the switch.
    return std::nullopt;
}
