/*
 * Turns a read into a flat JSON record and serialises it as one line. toJson always writes file,
 * sheet, frame, skew, number, booklet, mark, answers and ms; when nothing was recognised it nulls
 * the decoded fields, leaves answers empty and adds reason. errorJson is the record for a failure
 * and carries only file and the message under "error".
 */
#include "SheetResultJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

QJsonObject SheetResultJson::toJson(const QString& file, const SheetReadResult& result) {
    QJsonObject o;
    o.insert(QStringLiteral("file"), file);
    const NormalisedSheet& s = result.sheet;
    // recognised() requires status Sheet, a kind and a confident decode, so *s.kind and
    // *result.decoded are only dereferenced on that branch.
    const bool ok = result.recognised();
    o.insert(QStringLiteral("sheet"),
             ok ? QJsonValue(sheetKindName(*s.kind)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("frame"), QJsonArray{s.x1, s.y1, s.x2, s.y2});
    // Rounded to one decimal: 2.347 becomes 23.47, then 23, then 2.3.
    o.insert(QStringLiteral("skew"), std::round(s.skew * 10.0) / 10.0);
    if (ok) {
        const DecodedSheet& d = *result.decoded;
        o.insert(QStringLiteral("number"), d.number);
        o.insert(QStringLiteral("booklet"), d.booklet);
        o.insert(QStringLiteral("mark"), d.mark);
        o.insert(QStringLiteral("answers"), QJsonArray::fromStringList(d.answers));
    } else {
        o.insert(QStringLiteral("number"), QJsonValue::Null);
        o.insert(QStringLiteral("booklet"), QJsonValue::Null);
        o.insert(QStringLiteral("mark"), QJsonValue::Null);
        o.insert(QStringLiteral("answers"), QJsonArray());
        o.insert(QStringLiteral("reason"), s.reason);
    }
    o.insert(QStringLiteral("ms"), std::round(result.ms * 10.0) / 10.0);
    return o;
}

QJsonObject SheetResultJson::errorJson(const QString& file, const QString& message) {
    QJsonObject o;
    o.insert(QStringLiteral("file"), file);
    o.insert(QStringLiteral("error"), message);
    return o;
}

QByteArray SheetResultJson::line(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
