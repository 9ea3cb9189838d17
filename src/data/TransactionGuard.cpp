#include "TransactionGuard.h"

#include "Database.h"

TransactionGuard::TransactionGuard(Database& db) : m_db(db) {
    m_db.transaction();
}

TransactionGuard::~TransactionGuard() {
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (...) {
        // A destructor must not throw; the engine rolls back an unfinished transaction.
    }
}

void TransactionGuard::commit() {
    m_done = true;
    m_db.commit();
}
