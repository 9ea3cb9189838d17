#pragma once

#include "SmsGateway.h"

#include <QString>

// How the gateways' answers are read. A failed request counts as an empty answer.
namespace SmsResponses {
// What the account window shows for a credit answer: NetGSM's "<br>"-separated lines one
// under the other, Mutlucell's credit after its "$"; "Kullanıcı bilgileri hatalı" for
// anything else.
QString creditText(SmsGateway gateway, const QString& response);
// A bulk send succeeded: NetGSM answers "00...", Mutlucell "$...".
bool sent(SmsGateway gateway, const QString& response);
// The message after a bulk send.
QString sendMessage(SmsGateway gateway, const QString& response);
} // namespace SmsResponses
