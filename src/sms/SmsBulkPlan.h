#pragma once

#include "SmsRecipient.h"
#include "SmsSendLog.h"

#include <QList>
#include <QString>
#include <QStringList>

class DataSet;

// The messages of one bulk send, made from the listed students: one per student whose
// parent's number is a Turkish mobile number. Students without a number are passed over;
// students whose number is not a mobile number are listed in `refused` instead of being
// sent blindly. Characters the gateways cannot carry are replaced by '?' and named in
// `replaced`.
struct SmsBulkPlan {
    QList<SmsRecipient> recipients;
    QList<SmsSentMessage> messages; // the same, with the student numbers, for the record
    QStringList refused;            // "number first-name surname: stored number"
    QString replaced;

    // rows: the listed students (not moved); the template text and its message type.
    static SmsBulkPlan make(const DataSet& rows, const QString& templateText,
                            const QString& messageType, bool examChosen);
    // The message of one row as it will be sent.
    static QString messageOf(const DataSet& rows, int row, const QString& templateText,
                             const QString& messageType, bool examChosen);
};
