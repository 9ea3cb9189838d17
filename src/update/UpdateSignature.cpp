/*
 * Wraps libsodium's Ed25519 detached signatures with base64 text at the edges: key generation,
 * signing, deriving the public key from a secret key, and verification. Each entry point first
 * makes sure the library is initialised and throws if that failed. Base64 inputs are decoded
 * strictly and to an exact byte length, so malformed input gives an empty result or false instead
 * of reaching libsodium. Decoded secret keys are zeroed after use.
 */
#include "UpdateSignature.h"

#include <sodium.h>
#include <stdexcept>

namespace {
void initialise() {
    // The function-local static runs sodium_init on the first call only, and later calls reuse
    // that outcome. A failed initialisation therefore throws on every call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// Strict base64 of exactly `size` bytes, or empty.
QByteArray decode(const QByteArray& text, qsizetype size) {
    const auto result = QByteArray::fromBase64Encoding(
        text.trimmed(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Both invalid base64 and a wrong length give empty; for example, 63 decoded bytes where a
    // 64-byte secret key is expected.
    if (!result || result.decoded.size() != size)
        return {};
    return result.decoded;
}

const auto* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}
} // namespace

UpdateSignature::KeyPair UpdateSignature::generate() {
    initialise();
    QByteArray pk(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray sk(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()),
                        reinterpret_cast<unsigned char*>(sk.data()));
    KeyPair pair{pk.toBase64(), sk.toBase64()};
    // Only the raw buffer is zeroed; the caller receives the secret as base64 text.
    sodium_memzero(sk.data(), size_t(sk.size()));
    return pair;
}

QByteArray UpdateSignature::sign(const QByteArray& message, const QByteArray& secretKey) {
    initialise();
    QByteArray sk = decode(secretKey, crypto_sign_SECRETKEYBYTES);
    if (sk.isEmpty())
        return {};
    QByteArray sig(crypto_sign_BYTES, '\0');
    // The length output is nullptr because a detached signature is always crypto_sign_BYTES long.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr, bytes(message),
                         size_t(message.size()), bytes(sk));
    sodium_memzero(sk.data(), size_t(sk.size()));
    return sig.toBase64();
}

QByteArray UpdateSignature::publicKeyOf(const QByteArray& secretKey) {
    initialise();
    QByteArray sk = decode(secretKey, crypto_sign_SECRETKEYBYTES);
    if (sk.isEmpty())
        return {};
    QByteArray pk(crypto_sign_PUBLICKEYBYTES, '\0');
    // A libsodium Ed25519 secret key carries the public key in its second half, and this call
    // copies it out.
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(pk.data()), bytes(sk));
    sodium_memzero(sk.data(), size_t(sk.size()));
    return pk.toBase64();
}

bool UpdateSignature::verify(const QByteArray& message, const QByteArray& signature,
                             const QByteArray& publicKey) {
    initialise();
    const QByteArray sig = decode(signature, crypto_sign_BYTES);
    const QByteArray pk = decode(publicKey, crypto_sign_PUBLICKEYBYTES);
    if (sig.isEmpty() || pk.isEmpty())
        return false;
    // Only a return of 0 from libsodium counts as a valid signature.
    return crypto_sign_verify_detached(bytes(sig), bytes(message), size_t(message.size()),
                                       bytes(pk)) == 0;
}
