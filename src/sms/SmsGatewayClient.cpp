/*
 * Runs one HTTP request at a time against the base addresses in SmsEndpoints, with texts going
 * both ways in ISO-8859-9. queryCredit and sendBulk build a request and hand the reply to start.
 * start keeps the reply in m_reply, a QPointer, so isBusy follows the reply's lifetime, and wires
 * its finished signal to onFinished. onFinished turns the reply's status and error into one
 * SmsGatewayReply, clears m_reply, and emits busyChanged(false) and then finished. cancel sets
 * m_cancelling before aborting, so onFinished can tell an operator's stop from a time-out.
 */
#include "SmsGatewayClient.h"

#include "Iso88599.h"
#include "SmsDocuments.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Errors after which the request cannot have left this machine. onFinished uses this to decide
// delivered.
bool neverConnected(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::NetworkSessionFailedError:
        return true;
    default:
        return false;
    }
}

} // namespace

SmsGatewayClient::SmsGatewayClient(const SmsEndpoints& endpoints, QObject* parent)
    : QObject(parent), m_endpoints(endpoints), m_network(new QNetworkAccessManager(this)) {}

// The reply is disconnected before abort, because abort emits finished and onFinished must not run
// on an object being destroyed.
SmsGatewayClient::~SmsGatewayClient() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QUrl SmsGatewayClient::netGsmCreditUrl(const QString& user, const QString& password) const {
    // Values are first turned into ISO-8859-9 bytes and then percent-encoded, so a Turkish letter
    // becomes a single %XX byte rather than two UTF-8 ones. A space becomes %20.
    const QByteArray query = "usercode=" + Iso88599::encode(user).toPercentEncoding() +
                             "&password=" + Iso88599::encode(password).toPercentEncoding() +
                             "&tip=1";
    // fromEncoded with StrictMode takes the already-encoded bytes as they are instead of encoding
    // them again.
    return QUrl::fromEncoded(m_endpoints.netGsm.toUtf8() + "/get_kredi.asp?" + query,
                             QUrl::StrictMode);
}

QNetworkRequest SmsGatewayClient::postRequest(const QString& base, const QString& path) const {
    QNetworkRequest request(QUrl(base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The transfer time-out ends a stalled request. onFinished then reports it as TimedOut.
    request.setTransferTimeout(m_endpoints.timeoutMs);
    return request;
}

bool SmsGatewayClient::queryCredit(SmsGateway gateway, const QString& user,
                                   const QString& password) {
    if (isBusy())
        return false;
    // Mutlucell takes its credit query as a posted document. NetGSM takes it as a GET with the
    // credentials in the query string.
    if (gateway == SmsGateway::Mutlucell) {
        const QByteArray body = Iso88599::encode(SmsDocuments::mutlucellCredit(user, password));
        return start(m_network->post(
            postRequest(m_endpoints.mutlucell, QStringLiteral("/smsgw-ws/gtcrdtex")), body));
    }
    QNetworkRequest request(netGsmCreditUrl(user, password));
    // The GET does not go through postRequest, so the time-out is set here as well.
    request.setTransferTimeout(m_endpoints.timeoutMs);
    return start(m_network->get(request));
}

bool SmsGatewayClient::sendBulk(SmsGateway gateway, const QByteArray& document) {
    if (isBusy())
        return false;
    const bool mutlucell = gateway == SmsGateway::Mutlucell;
    // Both gateways get the same prepared document and differ only in the base address and path.
    return start(m_network->post(postRequest(mutlucell ? m_endpoints.mutlucell : m_endpoints.netGsm,
                                             mutlucell ? QStringLiteral("/smsgw-ws/sndblkex")
                                                       : QStringLiteral("/xmlbulkhttppost.asp")),
                                 document));
}

// The false results come only from the isBusy checks in the callers. Once a reply exists it is
// tracked and reported through finished.
bool SmsGatewayClient::start(QNetworkReply* reply) {
    m_reply = reply;
    // Cleared so that a cancel of an earlier request cannot mark this one as cancelled.
    m_cancelling = false;
    connect(reply, &QNetworkReply::finished, this, &SmsGatewayClient::onFinished);
    emit busyChanged(true);
    return true;
}

void SmsGatewayClient::cancel() {
    if (!m_reply)
        return;
    // Set before abort, because abort may emit finished at once and onFinished reads this flag.
    m_cancelling = true;
    m_reply->abort();
}

void SmsGatewayClient::onFinished() {
    // m_reply is cleared before anything is emitted, so a slot connected to finished can start the
    // next request.
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    // deleteLater rather than delete, because this runs inside the reply's own signal. The reply
    // can still be read until control returns to the event loop.
    reply->deleteLater();

    SmsGatewayReply out;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // The cancel test comes first: abort also ends with OperationCanceledError, which would
    // otherwise be read as a time-out.
    if (m_cancelling) {
        out.cancelled = true;
        out.kind = SmsGatewayReply::Failure::Cancelled;
        out.failure = QStringLiteral("iptal edildi");
    } else if (error == QNetworkReply::OperationCanceledError ||
               error == QNetworkReply::TimeoutError) {
        // The transfer time-out ends a request as a cancel.
        out.kind = SmsGatewayReply::Failure::TimedOut;
        out.failure = QStringLiteral("zaman aşımı");
    } else if (error != QNetworkReply::NoError && status.isValid()) {
        out.kind = SmsGatewayReply::Failure::HttpStatus;
        out.httpStatus = status.toInt();
        out.failure = QStringLiteral("HTTP %1").arg(out.httpStatus);
        out.delivered = true;
    } else if (error == QNetworkReply::ConnectionRefusedError) {
        out.kind = SmsGatewayReply::Failure::Refused;
        out.failure = QStringLiteral("bağlantı reddedildi");
    } else if (error == QNetworkReply::HostNotFoundError) {
        out.kind = SmsGatewayReply::Failure::HostNotFound;
        out.failure = QStringLiteral("sunucu bulunamadı");
    } else if (error != QNetworkReply::NoError) {
        out.kind = SmsGatewayReply::Failure::Network;
        out.failure = QStringLiteral("bağlantı hatası: ") + reply->errorString();
    } else {
        // Only a clean reply carries a body. It is read as ISO-8859-9.
        out.response = Iso88599::decode(reply->readAll());
        out.delivered = true;
    }
    // Only a request that never got a connection surely did not reach the gateway; after a
    // time-out, a cancel or a dropped connection it may have (the network runs on its own
    // thread, so what the window knows of the upload may lag behind the wire).
    if (out.kind != SmsGatewayReply::Failure::None &&
        out.kind != SmsGatewayReply::Failure::HttpStatus)
        out.delivered = !neverConnected(error);
    // busyChanged comes before finished, so listeners see the client idle when they get the
    // result.
    m_cancelling = false;
    emit busyChanged(false);
    emit finished(out);
}
