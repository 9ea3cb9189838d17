#pragma once

#include "SmsRecipient.h"
#include "SmsSendLog.h"

#include <QList>
#include <QString>
#include <QStringList>

class DataSet;

// A listed student who gets no message, and why.
struct SmsSetAside {
    int studentNo = 0;
    QString name;   // first name and surname
    QString stored; // the parent's number as stored
    QString reason;

    // "8 AD8 SOYAD: 0312 444 44 44 (sabit hat numarası, cep telefonu değil)"
    QString describe() const;
};

// The messages of one bulk send, made from the listed students: one per student whose
// parent's number is a Turkish mobile number, sent as ten digits. Every other student is
// set aside with the reason. Typographic characters are made plain; any character the
// gateways still cannot carry is named in `unsendable` (the send is refused while there is
// one), and `billed` counts the SMS the gateway will charge for.
struct SmsBulkPlan {
    QList<SmsRecipient> recipients;
    QList<SmsSentMessage> messages; // the same, with the student numbers, for the record
    QList<SmsSetAside> setAside;
    QString unsendable;        // each character once, in order of appearance
    QStringList unsendableFor; // "number first-name surname" of the messages holding them
    int billed = 0;

    // rows: the listed students (not moved); the template text and its message type.
    static SmsBulkPlan make(const DataSet& rows, const QString& templateText,
                            const QString& messageType, bool examChosen);
    // The message of one row as it will be sent (before characters are fitted).
    static QString messageOf(const DataSet& rows, int row, const QString& templateText,
                             const QString& messageType, bool examChosen);
};
