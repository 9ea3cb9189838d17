#pragma once

#include <QtGlobal>
#include <functional>

class Database;

// One write that must land whole even while other stations write into the same data folder:
// the body runs inside a transaction begun with BEGIN IMMEDIATE, so it holds the write lock
// from its first read to its commit and nobody can insert the same row between the two.
// When another writer holds the lock, the transaction is rolled back and the body runs again
// after a growing pause, until the budget is spent; then DatabaseBusyError.
//
// The body must be safe to run more than once (read, then write, nothing outside the
// database). Inside an already running transaction the body simply joins it: the outermost
// writer owns the retries.
class ImmediateWrite {
public:
    static constexpr int kDefaultBudgetMs = 30000;

    explicit ImmediateWrite(Database& db, int budgetMs = kDefaultBudgetMs);

    // Called before each pause with the attempt that failed (1, 2, ...) and the time spent.
    void setRetryObserver(std::function<void(int attempt, qint64 elapsedMs)> observer) {
        m_observer = std::move(observer);
    }

    void run(const std::function<void()>& body);

    // Attempts of the last run (1 when the lock was free).
    int attempts() const { return m_attempts; }

private:
    Database& m_db;
    int m_budgetMs;
    int m_attempts = 0;
    std::function<void(int, qint64)> m_observer;
};
