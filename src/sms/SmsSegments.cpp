/*
 * Counts the SMS parts a message is billed as. Each character is looked up in the GSM basic table,
 * the extension table and a set of Turkish letters, and its septets are summed. The most demanding
 * kind of character found chooses the limits, and partsOf turns a length into a number of parts.
 */
#include "SmsSegments.h"

#include <QList>

namespace {

// The GSM 03.38 default alphabet, as far as ISO-8859-9 text can hold it.
const QString& gsmBasic() {
    static const QString basic =
        QString::fromUtf8("@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?¡"
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà");
    return basic;
}

const QString& gsmExtension() {
    static const QString extension = QString::fromUtf8("^{}\\[~]|€");
    return extension;
}

const QString& turkishLetters() {
    static const QString turkish = QString::fromUtf8("çğıİşĞŞ");
    return turkish;
}

// One part up to the single-message limit, after that a ceiling division: 161 septets with 160/153
// give (161+152)/153 = 2.
int partsOf(int length, int single, int part) {
    if (length <= single)
        return 1;
    return (length + part - 1) / part;
}

} // namespace

int SmsSegments::count(const QString& message) {
    // An empty message is still billed as one SMS.
    if (message.isEmpty())
        return 1;
    int septets = 0;
    bool turkish = false;
    bool unicode = false;
    // The loop walks UTF-16 units. A character outside the BMP comes as two surrogates that are in
    // no table, so it marks the text as Unicode.
    for (const QChar c : message) {
        if (gsmBasic().contains(c)) {
            septets += 1;
        } else if (gsmExtension().contains(c)) {
            septets += 2;
        } else if (turkishLetters().contains(c)) {
            septets += 1;
            turkish = true;
        } else {
            unicode = true;
        }
    }
    if (unicode)
        return partsOf(int(message.toUcs4().size()), 70, 67);
    return turkish ? partsOf(septets, 155, 149) : partsOf(septets, 160, 153);
}
