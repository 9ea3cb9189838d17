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

// A listed student who got no message, kept in the record with the reason.
struct SmsSetAsideEntry {
    int studentNo = 0;
    QString stored; // the number as stored
    QString reason;
};

// An earlier send that carried some of the same messages to the same numbers.
struct SmsEarlierSend {
    qint64 batch = 0;
    QString time; // "yyyy-MM-dd HH:mm:ss"
    QString status;
    int same = 0; // how many of the messages asked about it carried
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

    // Stores a send in one transaction and returns its batch number. The students set aside
    // are kept with it, each with the reason in its status.
    qint64 record(const QDateTime& when, SmsGateway gateway, const QList<SmsSentMessage>& messages,
                  const SmsGatewayReply& reply, const QList<SmsSetAsideEntry>& setAside = {});
    // The sends since `since` that sent, or may have sent, some of these messages (the same
    // text to the same number), newest first.
    QList<SmsEarlierSend> earlierSends(const QList<SmsSentMessage>& messages,
                                       const QDateTime& since) const;
    // The rows of the last `sends` sends, newest send first, messages in list order.
    QList<SmsSendEntry> last(int sends) const;

    static QString status(SmsGateway gateway, const SmsGatewayReply& reply);
    static QString setAsideStatus(const QString& reason);

private:
    Database& m_db;
};
