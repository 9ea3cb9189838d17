#pragma once

#include <QJsonObject>
#include <QString>

// What a family's reader and scorer made of one picture of a batch: refused by the reader,
// read but its student not in the register, or stored with the values the batch prints.
struct SheetOutcome {
    enum class Kind { Refused, StudentNotFound, Stored };

    static SheetOutcome refused(const QString& reason) {
        return {Kind::Refused, reason, {}, false};
    }
    static SheetOutcome studentNotFound(int number, const QString& reason) {
        return {Kind::StudentNotFound, reason, {{QStringLiteral("OgrNo"), number}}, false};
    }
    static SheetOutcome stored(const QJsonObject& values, bool appended) {
        return {Kind::Stored, QString(), values, appended};
    }

    Kind kind = Kind::Refused;
    QString reason;
    QJsonObject values; // the student's number when not found; the stored values
    bool appended = false;
};
