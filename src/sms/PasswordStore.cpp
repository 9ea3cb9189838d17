/*
 * Picks the store implementation. A factory set by setDefaultFactory, kept in a function-local
 * static, wins; setting an empty one brings back the keychain store.
 */
#include "PasswordStore.h"

#include "KeychainPasswordStore.h"

namespace {
PasswordStore::Factory& defaultFactory() {
    static PasswordStore::Factory factory;
    return factory;
}
} // namespace

PasswordStore::~PasswordStore() = default;

PasswordStore* PasswordStore::createDefault(QObject* parent) {
    if (defaultFactory())
        return defaultFactory()(parent);
    return new KeychainPasswordStore(parent);
}

void PasswordStore::setDefaultFactory(Factory factory) {
    defaultFactory() = std::move(factory);
}
