/*
 * Adapts qtkeychain's asynchronous jobs to the PasswordStore interface. Each operation creates one
 * job under the shared service() name, sets the key (and, for writes, the secret) and starts it.
 * The job's finished signal then runs the caller's callback with the mapped status. Jobs are
 * parented to the store and delete themselves once finished.
 */
#include "KeychainPasswordStore.h"

#include <qt6keychain/keychain.h>

namespace {

// Maps the job's error to a status: EntryNotFound alone becomes NotFound, and every other error
// becomes Unavailable.
PasswordStore::Status statusOf(const QKeychain::Job* job) {
    switch (job->error()) {
    case QKeychain::NoError:
        return PasswordStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return PasswordStore::Status::NotFound;
    default:
        return PasswordStore::Status::Unavailable;
    }
}

} // namespace

KeychainPasswordStore::KeychainPasswordStore(QObject* parent) : PasswordStore(parent) {}

void KeychainPasswordStore::read(const QString& key, ReadDone done) {
    auto* job = new QKeychain::ReadPasswordJob(service(), this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job* j) {
        auto* r = static_cast<QKeychain::ReadPasswordJob*>(j);
        // The secret is handed on only on success; any error gives an empty string.
        done(statusOf(r), r->error() == QKeychain::NoError ? r->textData() : QString());
    });
    job->start();
}

void KeychainPasswordStore::write(const QString& key, const QString& secret, Done done) {
    auto* job = new QKeychain::WritePasswordJob(service(), this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job* j) { done(statusOf(j)); });
    job->start();
}

void KeychainPasswordStore::remove(const QString& key, Done done) {
    auto* job = new QKeychain::DeletePasswordJob(service(), this);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done](QKeychain::Job* j) { done(statusOf(j)); });
    job->start();
}
