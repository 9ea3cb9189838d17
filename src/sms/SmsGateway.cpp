/*
 * Maps a gateway to and from the text kept in GID and to its displayed name. Only the exact text
 * "mutlucell" selects Mutlucell, so passing gid() back through fromGid() gives the same gateway.
 */
#include "SmsGateway.h"

namespace SmsGateways {

SmsGateway fromGid(const QString& gid) {
    return gid == QLatin1String("mutlucell") ? SmsGateway::Mutlucell : SmsGateway::NetGsm;
}

QString gid(SmsGateway gateway) {
    return gateway == SmsGateway::Mutlucell ? QStringLiteral("mutlucell")
                                            : QStringLiteral("netgsm");
}

QString displayName(SmsGateway gateway) {
    return gateway == SmsGateway::Mutlucell ? QStringLiteral("Mutlu Cell")
                                            : QStringLiteral("Korvant/NetGsm");
}

} // namespace SmsGateways
