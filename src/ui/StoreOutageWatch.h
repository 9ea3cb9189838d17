#pragma once

#include <QObject>
#include <exception>
#include <functional>

class Database;
class QTimer;

// A reading window's answer to a database server that went away while a sheet was being
// stored: the scan pauses (the server rolled that sheet's write back, nothing of it is kept),
// the window says so, and the connection is tried again every few seconds; once the server
// answers, the scan resumes and the same sheet is read and stored again. Other failures are
// not its business.
class StoreOutageWatch : public QObject {
    Q_OBJECT
public:
    explicit StoreOutageWatch(Database& db, QObject* parent = nullptr);

    // True (and paused) when `error` says the server cannot be reached; false otherwise.
    bool pauseFor(const std::exception& error);
    bool isPaused() const { return m_paused; }
    // The user stopped the scan himself: no resuming when the server is back.
    void cancel();
    // One try now (the timer's); true when the connection is back.
    bool probe();
    // How a try is made; the database's reconnect() unless set (tests play the server).
    void setReconnect(std::function<bool()> reconnect) { m_reconnect = std::move(reconnect); }

    static QString pausedText();
    static QString resumedText();
    static constexpr int kProbeIntervalMs = 3000;

signals:
    // The connection is back: the scan may go on.
    void restored();

private:
    Database& m_db;
    QTimer* m_timer;
    std::function<bool()> m_reconnect;
    bool m_paused = false;
};
