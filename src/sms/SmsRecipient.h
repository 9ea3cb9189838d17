#pragma once

#include <QString>

// One message of a bulk send: the number as the gateway expects it and the text.
struct SmsRecipient {
    QString number;
    QString message;
};
