#pragma once

#include "MemoryPasswordStore.h"

// Code that makes a fresh store for each operation (ServerPassword) sees one keychain through
// these: each store starts from the test's map and leaves its entries there when it goes.
class SharedMemoryPasswordStore : public MemoryPasswordStore {
public:
    SharedMemoryPasswordStore(QMap<QString, QString>& shared, bool available, QObject* parent)
        : MemoryPasswordStore(parent), m_shared(shared) {
        setAvailable(available);
        entries = shared;
    }
    ~SharedMemoryPasswordStore() override { m_shared = entries; }

private:
    QMap<QString, QString>& m_shared;
};
