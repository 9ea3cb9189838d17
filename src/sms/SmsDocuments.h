#pragma once

#include "SmsAccount.h"
#include "SmsRecipient.h"

#include <QList>
#include <QString>

// The XML documents posted to the gateways. Texts of the account are escaped, messages
// stand in CDATA sections; the documents are returned as text, to be encoded with
// Iso88599::encode (their declaration names that encoding).
namespace SmsDocuments {
// Mutlucell's credit query for a user name and password.
QString mutlucellCredit(const QString& user, const QString& password);
// The bulk document of the account's gateway: one element per recipient.
QString bulk(const SmsAccount& account, const QList<SmsRecipient>& recipients);
} // namespace SmsDocuments
