#pragma once

#include <QString>
#include <optional>

// Parents' numbers are typed by hand in many ways. A Turkish mobile number is ten digits
// beginning with 5, written with or without a leading 0, 90 or +90, with spaces, hyphens,
// dots or parentheses between the digits. Anything else (a landline, a short or long
// number, letters) is not sent, and the operator is told why.
class PhoneNumber {
public:
    struct Verdict {
        std::optional<QString> mobile; // the ten digits when the number can be sent
        QString reason;                // why it cannot, in the words the windows show
    };

    // The ten digits ("5321234567"), the form both gateways take; nothing when the text is
    // not a Turkish mobile number.
    static std::optional<QString> mobile(const QString& stored);
    static Verdict check(const QString& stored);
};
