#pragma once

#include <QString>

// How many SMS a gateway bills for one message, by the GSM rules the Turkish gateways
// follow: plain GSM text takes 160 characters in one SMS and 153 in each part of a longer
// one; a text with Turkish letters (ç ğ ı İ ş Ğ Ş) goes with the Turkish table, 155 and 149;
// a text with a character neither table has goes as Unicode, 70 and 67. Characters of the
// GSM extension table ({ } [ ] ~ \ | ^ €) count twice.
class SmsSegments {
public:
    static int count(const QString& message);
};
