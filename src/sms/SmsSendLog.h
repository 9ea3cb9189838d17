#pragma once

#include "SmsGateway.h"
#include "SmsGatewayReply.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// One message of a bulk send as the record keeps it.
struct SmsSentMessage {
    int studentNo = 0;
    QString number;
    QString message;
};

// One row of the record.
struct SmsSendEntry {
    qint64 batch = 0; // the send it belongs to (one request to the gateway)
    QString time;     // "yyyy-MM-dd HH:mm:ss"
    QString gateway;  // GID
    int studentNo = 0;
    QString number;
    QString message;
    QString response; // the gateway's answer (empty after a failed request)
    QString status;   // "Gönderildi", or why it was not
};

// The record of bulk sends kept in table SMSGONDERIM: each send stores when, to which
// numbers, which texts, through which gateway and what the gateway answered, so the office
// can see what was sent. The password and the rest of the document are never stored.
class SmsSendLog {
public:
    explicit SmsSendLog(Database& db) : m_db(db) {}

    static QString tableName() { return QStringLiteral("SMSGONDERIM"); }

    // Stores a send in one transaction and returns its batch number.
    qint64 record(const QDateTime& when, SmsGateway gateway, const QList<SmsSentMessage>& messages,
                  const SmsGatewayReply& reply);
    // The rows of the last `sends` sends, newest send first, messages in list order.
    QList<SmsSendEntry> last(int sends) const;

    static QString status(SmsGateway gateway, const SmsGatewayReply& reply);

private:
    Database& m_db;
};
