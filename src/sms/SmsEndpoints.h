#pragma once

#include <QString>

// Where the gateways are reached. The addresses are settings, kept in "sms.ini" in the
// data folder, so that a school behind a proxy (or a test on 127.0.0.1) can point them
// elsewhere; a missing file or key gives the services' own HTTPS addresses.
//
//   [Gateways]
//   NetGsm=https://api.netgsm.com.tr
//   Mutlucell=https://smsgw.mutlucell.com
//   SignUp=https://www.netgsm.com.tr
//   TimeoutMs=30000
struct SmsEndpoints {
    QString netGsm = defaultNetGsm(); // scheme, host and optional port, no path
    QString mutlucell = defaultMutlucell();
    QString signUp = defaultSignUp(); // the provider's sign-up page
    int timeoutMs = 30000;            // a request silent this long fails

    static QString defaultNetGsm() { return QStringLiteral("https://api.netgsm.com.tr"); }
    static QString defaultMutlucell() { return QStringLiteral("https://smsgw.mutlucell.com"); }
    static QString defaultSignUp() { return QStringLiteral("https://www.netgsm.com.tr"); }
    static QString fileName() { return QStringLiteral("sms.ini"); }

    static SmsEndpoints load(const QString& dataDir);
    void save(const QString& dataDir) const;
};
