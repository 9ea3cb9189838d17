#include "SmsGatewayClient.h"

#include "Iso88599.h"
#include "SmsDocuments.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

SmsGatewayClient::SmsGatewayClient(const SmsEndpoints& endpoints, QObject* parent)
    : QObject(parent), m_endpoints(endpoints), m_network(new QNetworkAccessManager(this)) {}

SmsGatewayClient::~SmsGatewayClient() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QUrl SmsGatewayClient::netGsmCreditUrl(const QString& user, const QString& password) const {
    const QByteArray query = "usercode=" + Iso88599::encode(user).toPercentEncoding() +
                             "&password=" + Iso88599::encode(password).toPercentEncoding() +
                             "&tip=1";
    return QUrl::fromEncoded(m_endpoints.netGsm.toUtf8() + "/get_kredi.asp?" + query,
                             QUrl::StrictMode);
}

QNetworkRequest SmsGatewayClient::postRequest(const QString& base, const QString& path) const {
    QNetworkRequest request(QUrl(base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(m_endpoints.timeoutMs);
    return request;
}

bool SmsGatewayClient::queryCredit(SmsGateway gateway, const QString& user,
                                   const QString& password) {
    if (isBusy())
        return false;
    if (gateway == SmsGateway::Mutlucell) {
        const QByteArray body = Iso88599::encode(SmsDocuments::mutlucellCredit(user, password));
        return start(m_network->post(
            postRequest(m_endpoints.mutlucell, QStringLiteral("/smsgw-ws/gtcrdtex")), body));
    }
    QNetworkRequest request(netGsmCreditUrl(user, password));
    request.setTransferTimeout(m_endpoints.timeoutMs);
    return start(m_network->get(request));
}

bool SmsGatewayClient::sendBulk(SmsGateway gateway, const QByteArray& document) {
    if (isBusy())
        return false;
    const bool mutlucell = gateway == SmsGateway::Mutlucell;
    return start(m_network->post(postRequest(mutlucell ? m_endpoints.mutlucell : m_endpoints.netGsm,
                                             mutlucell ? QStringLiteral("/smsgw-ws/sndblkex")
                                                       : QStringLiteral("/xmlbulkhttppost.asp")),
                                 document));
}

bool SmsGatewayClient::start(QNetworkReply* reply) {
    m_reply = reply;
    m_cancelling = false;
    connect(reply, &QNetworkReply::finished, this, &SmsGatewayClient::onFinished);
    emit busyChanged(true);
    return true;
}

void SmsGatewayClient::cancel() {
    if (!m_reply)
        return;
    m_cancelling = true;
    m_reply->abort();
}

void SmsGatewayClient::onFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();

    SmsGatewayReply out;
    if (m_cancelling) {
        out.cancelled = true;
        out.failure = QStringLiteral("İptal edildi");
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        out.failure = QStringLiteral("Zaman aşımı");
    } else if (reply->error() != QNetworkReply::NoError) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        out.failure =
            status.isValid() ? QStringLiteral("HTTP %1").arg(status.toInt()) : reply->errorString();
    } else {
        out.response = Iso88599::decode(reply->readAll());
    }
    m_cancelling = false;
    emit busyChanged(false);
    emit finished(out);
}
