#pragma once

#include "SmsGateway.h"
#include "SmsGatewayReply.h"

#include <QString>

// How the gateways' answers are read. A failed request counts as an empty answer.
namespace SmsResponses {
// What the account window shows for a credit answer: NetGSM's "<br>"-separated lines one
// under the other, Mutlucell's credit after its "$"; "Kullanıcı bilgileri hatalı" for
// anything else.
QString creditText(SmsGateway gateway, const QString& response);
// What the account window shows when the credit query got no answer at all (the gateway
// is unreachable or silent): a different thing from wrong credentials. "" when it answered.
QString creditFailureText(const SmsGatewayReply& reply, int timeoutMs);
// A bulk send succeeded: NetGSM answers "00...", Mutlucell "$...".
bool sent(SmsGateway gateway, const QString& response);

// What became of a bulk send. Unknown: the request reached the gateway but its answer did
// not come back (a time-out, a cancel, a dropped connection), so the messages may have gone.
enum class Outcome { Sent, NotSent, Unknown };
Outcome outcome(SmsGateway gateway, const SmsGatewayReply& reply);
// The message after a bulk send: "SMS Gönderildi", or "Bir hata oluştu: " with the reason
// in Turkish and what to do.
QString sendMessage(SmsGateway gateway, const SmsGatewayReply& reply, int timeoutMs);
// The short reason kept in the sending record.
QString recordStatus(SmsGateway gateway, const SmsGatewayReply& reply);
} // namespace SmsResponses
