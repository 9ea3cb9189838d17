#pragma once

#include <QString>
#include <optional>

// Keeps the gateway password encrypted where no system keychain answers: sealed with
// libsodium's secretbox under a key of this user's own, in a file outside the data folder
// (the program's configuration folder) that only the user may read. The data folder and its
// backup hold the sealed text only; without the key file it cannot be opened, and the
// password must be typed again.
class SmsSecretBox {
public:
    // The key file: "sms-anahtar.key" in the user's configuration folder of the program.
    static QString keyPath();
    // The sealed text (printable, at most 120 characters for a 20-character password);
    // nothing when no key file can be made.
    static std::optional<QString> seal(const QString& clear);
    // The password; nothing when the key is missing or the text was not sealed with it.
    static std::optional<QString> open(const QString& sealed);
};
