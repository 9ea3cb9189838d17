#pragma once

#include <QString>

// The two SMS services a school may have an account with. The account record keeps the
// choice as a text in GID: "mutlucell" picks Mutlucell, anything else (empty included)
// picks NetGSM.
enum class SmsGateway { NetGsm, Mutlucell };

namespace SmsGateways {
SmsGateway fromGid(const QString& gid);
// The value stored in GID for a gateway.
QString gid(SmsGateway gateway);
// Name shown in the account window's list.
QString displayName(SmsGateway gateway);
} // namespace SmsGateways
