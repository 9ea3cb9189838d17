#pragma once

#include "PasswordStore.h"

#include <QMap>
#include <QTimer>

// A keychain for tests: a map in memory, answering on the next turn of the event loop as
// the real one does; setAvailable(false) plays a machine without a keychain service.
class MemoryPasswordStore : public PasswordStore {
public:
    using PasswordStore::PasswordStore;

    void setAvailable(bool available) { m_available = available; }
    QMap<QString, QString> entries;
    int writes = 0;

    void read(const QString& key, ReadDone done) override {
        const bool available = m_available;
        const bool found = entries.contains(key);
        const QString secret = entries.value(key);
        QTimer::singleShot(0, this, [=] {
            done(!available ? Status::Unavailable
                 : found    ? Status::Ok
                            : Status::NotFound,
                 available ? secret : QString());
        });
    }
    void write(const QString& key, const QString& secret, Done done) override {
        ++writes;
        if (m_available)
            entries.insert(key, secret);
        const bool available = m_available;
        QTimer::singleShot(0, this, [=] { done(available ? Status::Ok : Status::Unavailable); });
    }
    void remove(const QString& key, Done done) override {
        if (m_available)
            entries.remove(key);
        const bool available = m_available;
        QTimer::singleShot(0, this, [=] { done(available ? Status::Ok : Status::Unavailable); });
    }

private:
    bool m_available = true;
};
