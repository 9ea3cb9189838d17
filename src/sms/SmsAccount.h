#pragma once

#include "SmsGateway.h"

#include <QString>

// The school's gateway account as the requests need it (the password already read from
// wherever it is kept).
struct SmsAccount {
    QString user;     // KAD
    QString password; // never logged or shown
    QString header;   // BASLIK, the sender name the parents see
    SmsGateway gateway = SmsGateway::NetGsm;
};
