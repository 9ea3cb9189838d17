/*
 * Pauses on a server-unreachable error and starts a repeating timer whose every tick probes the
 * connection. The first successful probe clears the pause, stops the timer and emits restored().
 * cancel() ends the pause without that signal, so a later probe returns false at once.
 */
#include "StoreOutageWatch.h"

#include "Database.h"
#include "ServerUnreachableError.h"

#include <QTimer>

StoreOutageWatch::StoreOutageWatch(Database& db, QObject* parent)
    : QObject(parent), m_db(db), m_timer(new QTimer(this)) {
    m_timer->setObjectName(QStringLiteral("outageProbeTimer"));
    m_timer->setInterval(kProbeIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] { probe(); });
}

QString StoreOutageWatch::pausedText() {
    return QStringLiteral("Sunucu bağlantısı koptu: okuma duraklatıldı, son form kaydedilmedi. "
                          "Bağlantı gelince okuma kendiliğinden sürecek.");
}

QString StoreOutageWatch::resumedText() {
    return QStringLiteral("Sunucu bağlantısı yeniden kuruldu: okuma sürüyor.");
}

bool StoreOutageWatch::pauseFor(const std::exception& error) {
    // Only that exception type, or a type derived from it, pauses; any other failure leaves the
    // flag and the timer untouched.
    if (!dynamic_cast<const ServerUnreachableError*>(&error))
        return false;
    m_paused = true;
    m_timer->start();
    return true;
}

void StoreOutageWatch::cancel() {
    m_paused = false;
    m_timer->stop();
}

bool StoreOutageWatch::probe() {
    if (!m_paused)
        return false;
    // A reconnect function given through setReconnect takes precedence over the database's own.
    if (!(m_reconnect ? m_reconnect() : m_db.reconnect()))
        return false;
    cancel();
    emit restored();
    return true;
}
