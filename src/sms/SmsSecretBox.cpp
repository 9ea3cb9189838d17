/*
 * Seals and opens a short secret with libsodium's secretbox under a key file of this user's own.
 * seal gets its key through keyForSealing, which reads the existing file or, only when no file
 * exists, makes a fresh random key with owner-only permissions. open only reads the key, so it
 * never creates one. The sealed text is the tag followed by base64 of the nonce, then the MAC and
 * ciphertext in the order crypto_secretbox_easy writes them. Both calls first need sodium_init to
 * have succeeded, which is tried once per process.
 */
#include "SmsSecretBox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sodium.h>

namespace {

// Marks text made by seal; open refuses any text without it, so a password kept unsealed is never
// fed to the decryption.
const QByteArray kSealedTag = QByteArrayLiteral("sb1:");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool sodiumReady() {
    // A function-local static, so sodium_init runs once; a failure is remembered and every later
    // call returns false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> readKey() {
    QFile file(SmsSecretBox::keyPath());
    if (!file.exists())
        return std::nullopt;
    // Another account may have been let in by a copy or an archive tool: the key is this
    // user's alone again before it is used.
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Any group or other bit resets the file to owner read/write before reading. The result of
    // setPermissions is not checked, so the key is read either way.
    if (file.permissions() & kOthers)
        file.setPermissions(kOwnerOnly);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.readAll();
    // A key of any other length, such as an empty or cut file, counts as no key at all.
    if (key.size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return key;
}

std::optional<QByteArray> keyForSealing() {
    if (auto key = readKey())
        return key;
    const QString path = SmsSecretBox::keyPath();
    // readKey failed although the file is there, so it is unreadable or of the wrong size.
    if (QFile::exists(path))
        return std::nullopt; // a damaged key is never overwritten: it may still open something
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return std::nullopt;
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    QFile file(path);
    // NewOnly makes the open fail if the file appeared since the exists check, so a key made
    // meanwhile is never replaced; the owner-only permissions are set as the file is created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return std::nullopt;
    // A short write or a failed flush removes the partial file, so the next seal can make a clean
    // key instead of stopping at the damaged-key branch.
    if (file.write(key) != key.size() || !file.flush()) {
        file.remove();
        return std::nullopt;
    }
    file.close();
    return key;
}

} // namespace

QString SmsSecretBox::keyPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/sms-anahtar.key");
}

std::optional<QString> SmsSecretBox::seal(const QString& clear) {
    if (!sodiumReady())
        return std::nullopt;
    const auto key = keyForSealing();
    if (!key)
        return std::nullopt;
    const QByteArray plain = clear.toUtf8();
    // With libsodium's 24-byte nonce and 16-byte MAC, a 20-letter password with two-byte UTF-8
    // letters is 40 bytes, giving an 80-byte box, 108 base64 characters and 112 with the tag.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(),
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A fresh random nonce for each seal, so sealing the same password twice gives two different
    // texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          quint64(plain.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key->constData()));
    return QString::fromLatin1(kSealedTag + box.toBase64());
}

std::optional<QString> SmsSecretBox::open(const QString& sealed) {
    // Tag and base64 are both ASCII, so Latin-1 keeps the text byte for byte.
    const QByteArray text = sealed.toLatin1();
    if (!sodiumReady() || !text.startsWith(kSealedTag))
        return std::nullopt;
    const QByteArray box = QByteArray::fromBase64(text.mid(kSealedTag.size()));
    // A box shorter than nonce plus MAC holds no ciphertext; this check also keeps the plain size
    // below from going negative.
    if (box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto key = readKey();
    if (!key)
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const qsizetype cipherSize = box.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // open_easy checks the MAC first; a wrong key or an altered text returns nonzero, and nothing
    // comes back.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, quint64(cipherSize), nonce,
                                   reinterpret_cast<const unsigned char*>(key->constData())) != 0)
        return std::nullopt;
    return QString::fromUtf8(plain);
}
