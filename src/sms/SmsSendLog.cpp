/*
 * Writes and reads the sending record in SMSGONDERIM. record numbers each send one past the
 * current highest batch, inside a transaction. It writes one row for each sent message and one for
 * each student set aside, and all of them share the batch, the time and the gateway. last reads
 * back the newest batches. earlierSends matches number-and-text pairs against rows marked sent or
 * possibly sent. Times are stored as "yyyy-MM-dd HH:mm:ss" text, so comparing the strings orders
 * them the same way as the times.
 */
#include "SmsSendLog.h"

#include "Database.h"
#include "SmsResponses.h"
#include "TransactionGuard.h"

#include <QSet>
#include <QSqlQuery>

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// earlierSends counts rows whose status starts with this as possibly sent, matched with LIKE.
const QString kUnknownPrefix = QStringLiteral("gönderildi mi bilinmiyor");
} // namespace

QString SmsSendLog::status(SmsGateway gateway, const SmsGatewayReply& reply) {
    return SmsResponses::recordStatus(gateway, reply);
}

QString SmsSendLog::setAsideStatus(const QString& reason) {
    return QStringLiteral("Ayrıldı: ") + reason;
}

qint64 SmsSendLog::record(const QDateTime& when, SmsGateway gateway,
                          const QList<SmsSentMessage>& messages, const SmsGatewayReply& reply,
                          const QList<SmsSetAsideEntry>& setAside) {
    const QString table = m_db.quote(tableName());
    TransactionGuard guard(m_db);
    // MAX+1 is read under the transaction guard, together with the inserts that use it; on an
    // empty table the first send gets 1.
    const qint64 batch =
        m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(GONDERIM), 0) + 1 FROM %1").arg(table))
            .toLongLong();
    const QString time = when.toString(kTimeFormat);
    // One status for every message row of the batch, since they went in a single request.
    const QString state = status(gateway, reply);
    const QString sql = QStringLiteral("INSERT INTO %1 (GONDERIM, ZAMAN, GID, OgrNo, TELEFON, "
                                       "MESAJ, YANIT, DURUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(table);
    for (const SmsSentMessage& m : messages)
        m_db.exec(sql, {batch, time, SmsGateways::gid(gateway), m.studentNo, m.number, m.message,
                        reply.response, state});
    // The number column is as wide as a number may be; a longer text is kept cut.
    for (const SmsSetAsideEntry& a : setAside)
        m_db.exec(sql, {batch, time, SmsGateways::gid(gateway), a.studentNo,
                        a.stored.trimmed().left(15).trimmed(), QString(), QString(),
                        setAsideStatus(a.reason).left(100)});
    guard.commit();
    // Sent only after commit, so listeners read rows that are already stored.
    m_db.notifyChanged();
    return batch;
}

QList<SmsSendEntry> SmsSendLog::last(int sends) const {
    QList<SmsSendEntry> out;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT GONDERIM, ZAMAN, GID, OgrNo, TELEFON, MESAJ, YANIT, DURUM FROM %1 "
                       "WHERE GONDERIM > (SELECT COALESCE(MAX(GONDERIM), 0) FROM %1) - ? "
                       "ORDER BY GONDERIM DESC, ID")
            .arg(m_db.quote(tableName())),
        {sends});
    while (q.next()) {
        SmsSendEntry e;
        e.batch = q.value(0).toLongLong();
        e.time = q.value(1).toString();
        e.gateway = q.value(2).toString();
        e.studentNo = q.value(3).toInt();
        e.number = q.value(4).toString();
        e.message = q.value(5).toString();
        e.response = q.value(6).toString();
        e.status = q.value(7).toString();
        out << e;
    }
    return out;
}

QList<SmsEarlierSend> SmsSendLog::earlierSends(const QList<SmsSentMessage>& messages,
                                               const QDateTime& since) const {
    QSet<QString> asked;
    for (const SmsSentMessage& m : messages)
        asked.insert(m.number + QLatin1Char('\n') + m.message);
    QList<SmsEarlierSend> out;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT GONDERIM, ZAMAN, DURUM, TELEFON, MESAJ FROM %1 WHERE ZAMAN >= ? "
                       "AND (DURUM = ? OR DURUM LIKE ?) ORDER BY GONDERIM DESC, ID")
            .arg(m_db.quote(tableName())),
        {since.toString(kTimeFormat), QStringLiteral("Gönderildi"), kUnknownPrefix + u'%'});
    while (q.next()) {
        const qint64 batch = q.value(0).toLongLong();
        if (!asked.contains(q.value(3).toString() + QLatin1Char('\n') + q.value(4).toString()))
            continue;
        // Rows come sorted by batch, so the rows of one batch are next to each other. A new entry
        // starts when the batch changes, and same counts its matching rows.
        if (out.isEmpty() || out.last().batch != batch)
            out << SmsEarlierSend{batch, q.value(1).toString(), q.value(2).toString(), 0};
        ++out.last().same;
    }
    return out;
}
