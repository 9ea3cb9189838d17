/*
 * Assembles the gateway XML as plain strings. Account fields go through SmsXml escaping for where
 * they stand, attribute or element text, and message texts go into CDATA. bulk() picks the layout
 * by the account's gateway.
 */
#include "SmsDocuments.h"

#include "SmsXml.h"

namespace SmsDocuments {

// User and password stand in attributes here, so attribute escaping is used for both.
QString mutlucellCredit(const QString& user, const QString& password) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?><smskredi ka=\"") +
           SmsXml::attribute(user) + QStringLiteral("\" pwd=\"") + SmsXml::attribute(password) +
           QStringLiteral("\" />");
}

namespace {

// One n:n document. The header carries the credentials and the sender name once, with empty start
// and stop dates. Each recipient becomes an mp element pairing its own message and number.
QString netGsm(const SmsAccount& a, const QList<SmsRecipient>& recipients) {
    QString d = QStringLiteral("<?xml version='1.0' encoding='ISO-8859-9'?><mainbody><header>"
                               "<company>NETGSM</company><usercode>") +
                SmsXml::element(a.user) + QStringLiteral("</usercode>") +
                QStringLiteral("<password>") + SmsXml::element(a.password) +
                QStringLiteral("</password>") + QStringLiteral("<startdate></startdate>") +
                QStringLiteral("<stopdate></stopdate>") + QStringLiteral("<type>n:n</type>") +
                QStringLiteral("<msgheader>") + SmsXml::element(a.header) +
                QStringLiteral("</msgheader>") + QStringLiteral("</header>") +
                QStringLiteral("<body>");
    for (const SmsRecipient& r : recipients)
        d += QStringLiteral("<mp><msg>") + SmsXml::cdata(r.message) + QStringLiteral("</msg><no>") +
             SmsXml::element(r.number) + QStringLiteral("</no></mp>");
    d += QStringLiteral("</body>") + QStringLiteral("</mainbody>");
    return d;
}

// Credentials and sender name are attributes of the root; each recipient is a mesaj element
// holding its text and number.
QString mutlucell(const SmsAccount& a, const QList<SmsRecipient>& recipients) {
    QString d = QStringLiteral("<?xml version='1.0' encoding='ISO-8859-9'?><smspack ka=\"") +
                SmsXml::attribute(a.user) + QStringLiteral("\" pwd=\"") +
                SmsXml::attribute(a.password) + QStringLiteral("\"") + QStringLiteral(" org=\"") +
                SmsXml::attribute(a.header) + QStringLiteral("\">");
    for (const SmsRecipient& r : recipients)
        d += QStringLiteral("<mesaj><metin>") + SmsXml::cdata(r.message) +
             QStringLiteral("</metin><nums>") + SmsXml::element(r.number) +
             QStringLiteral("</nums></mesaj>");
    d += QStringLiteral("</smspack>");
    return d;
}

} // namespace

QString bulk(const SmsAccount& account, const QList<SmsRecipient>& recipients) {
    // Any gateway other than Mutlucell gets the netGsm layout.
    return account.gateway == SmsGateway::Mutlucell ? mutlucell(account, recipients)
                                                    : netGsm(account, recipients);
}

} // namespace SmsDocuments
