#include "SmsSendLog.h"

#include "Database.h"
#include "SmsResponses.h"
#include "TransactionGuard.h"

#include <QSqlQuery>

QString SmsSendLog::status(SmsGateway gateway, const SmsGatewayReply& reply) {
    if (reply.cancelled)
        return QStringLiteral("İptal edildi (gönderim durumu bilinmiyor)");
    if (!reply.failure.isEmpty())
        return QStringLiteral("Hata: ") + reply.failure;
    return SmsResponses::sent(gateway, reply.response) ? QStringLiteral("Gönderildi")
                                                       : QStringLiteral("Hata: ağ geçidi yanıtı");
}

qint64 SmsSendLog::record(const QDateTime& when, SmsGateway gateway,
                          const QList<SmsSentMessage>& messages, const SmsGatewayReply& reply) {
    const QString table = Database::quoteIdentifier(tableName());
    TransactionGuard guard(m_db);
    const qint64 batch =
        m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(GONDERIM), 0) + 1 FROM %1").arg(table))
            .toLongLong();
    const QString time = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString state = status(gateway, reply);
    const QString sql = QStringLiteral("INSERT INTO %1 (GONDERIM, ZAMAN, GID, OgrNo, TELEFON, "
                                       "MESAJ, YANIT, DURUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(table);
    for (const SmsSentMessage& m : messages)
        m_db.exec(sql, {batch, time, SmsGateways::gid(gateway), m.studentNo, m.number, m.message,
                        reply.response, state});
    guard.commit();
    m_db.notifyChanged();
    return batch;
}

QList<SmsSendEntry> SmsSendLog::last(int sends) const {
    QList<SmsSendEntry> out;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT GONDERIM, ZAMAN, GID, OgrNo, TELEFON, MESAJ, YANIT, DURUM FROM %1 "
                       "WHERE GONDERIM > (SELECT COALESCE(MAX(GONDERIM), 0) FROM %1) - ? "
                       "ORDER BY GONDERIM DESC, ID")
            .arg(Database::quoteIdentifier(tableName())),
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
