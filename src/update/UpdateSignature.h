#pragma once

#include <QByteArray>

// Ed25519 detached signatures (libsodium) over the manifest, keys and signatures in base64.
class UpdateSignature {
public:
    struct KeyPair {
        QByteArray publicKey; // base64 of 32 bytes
        QByteArray secretKey; // base64 of 64 bytes
    };

    static KeyPair generate();
    // Empty when the secret key is not a valid base64 Ed25519 secret key.
    static QByteArray sign(const QByteArray& message, const QByteArray& secretKey);
    static QByteArray publicKeyOf(const QByteArray& secretKey);
    // False for a malformed key or signature as well as for a wrong one.
    static bool verify(const QByteArray& message, const QByteArray& signature,
                       const QByteArray& publicKey);
};
