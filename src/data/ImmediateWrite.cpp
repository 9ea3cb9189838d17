/*
 * Runs a body as one locked write transaction and retries it while another connection holds the
 * write lock. Each attempt sets the connection's busy wait to whatever is left of the budget, at
 * most one second. A failed attempt is rolled back, reported to the observer, and followed by a
 * pause that doubles each time. BusyTimeoutScope restores the connection's own busy timeout on
 * every way out of run().
 */
#include "ImmediateWrite.h"

#include "Database.h"
#include "DatabaseBusyError.h"
#include "DatabaseErrorText.h"
#include "DatabaseLog.h"
#include "TransactionGuard.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace {
// The engine's own busy wait inside one attempt; the pauses between attempts come on top.
constexpr int kAttemptWaitMs = 1000;
constexpr int kFirstPauseMs = 20;
constexpr int kLongestPauseMs = 1000;

// Puts the connection's busy timeout back whatever way the write ends.
class BusyTimeoutScope {
public:
    // Saves the timeout that run() overwrites on each attempt. The destructor restores it and
    // swallows any error, since it may run while an exception is already unwinding.
    explicit BusyTimeoutScope(Database& db) : m_db(db), m_saved(db.busyTimeout()) {}
    ~BusyTimeoutScope() {
        try {
            m_db.setBusyTimeout(m_saved);
        } catch (...) {
        }
    }
    BusyTimeoutScope(const BusyTimeoutScope&) = delete;
    BusyTimeoutScope& operator=(const BusyTimeoutScope&) = delete;

private:
    Database& m_db;
    int m_saved;
};
} // namespace

ImmediateWrite::ImmediateWrite(Database& db, int budgetMs)
    : m_db(db), m_budgetMs(std::max(0, budgetMs)) {}

void ImmediateWrite::run(const std::function<void()>& body) {
    m_attempts = 0;
    // A transaction that is already open cannot be rolled back and retried from here. The body
    // runs once inside it, and any busy error goes up to the outer writer.
    if (m_db.inTransaction()) {
        m_attempts = 1;
        body();
        return;
    }
    BusyTimeoutScope restore(m_db);
    QElapsedTimer clock;
    clock.start();
    int pause = kFirstPauseMs;
    for (;;) {
        ++m_attempts;
        const qint64 left = m_budgetMs - clock.elapsed();
        // When the budget is used up, the engine's busy wait is clamped to 0 rather than going
        // negative. With a budget of 0 there is exactly one attempt, and its first failure throws.
        m_db.setBusyTimeout(int(std::clamp<qint64>(left, 0, kAttemptWaitMs)));
        try {
            TransactionGuard guard(m_db);
            body();
            guard.commit();
            return;
        } catch (const DatabaseBusyError&) {
            // Rolled back by the guard; nothing of this attempt stays.
        }
        const qint64 elapsed = clock.elapsed();
        if (elapsed >= m_budgetMs) {
            DatabaseLog::write(m_db.dataDir(),
                               QStringLiteral("Yazma kilidi %1 ms içinde alınamadı (%2 deneme).")
                                   .arg(elapsed)
                                   .arg(m_attempts));
            // The budget is rounded up to whole seconds for the message, so 1500 ms reads as 2
            // seconds and 30000 ms as 30.
            throw DatabaseBusyError(
                DatabaseErrorText::busyAfterWaiting(int((m_budgetMs + 999) / 1000)));
        }
        if (m_observer)
            m_observer(m_attempts, elapsed);
        // The pauses run 20, 40, 80, 160, 320, 640 ms and then stay at 1000. Each pause is also
        // cut to the time left in the budget. Only DatabaseBusyError leads here; any other
        // exception leaves run() at once.
        QThread::msleep(ulong(std::min<qint64>(pause, m_budgetMs - elapsed)));
        pause = std::min(pause * 2, kLongestPauseMs);
    }
}
