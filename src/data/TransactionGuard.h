#pragma once

class Database;

// Begins a transaction (or joins the one already running) and rolls it back when the
// scope is left without commit(), e.g. by an exception.
class TransactionGuard {
public:
    explicit TransactionGuard(Database& db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();

private:
    Database& m_db;
    bool m_done = false;
};
