#pragma once

#include "SmsEndpoints.h"
#include "SmsGateway.h"
#include "SmsGatewayReply.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Talks to the two gateways without blocking the window: a request is started, and
// finished() reports its end (an answer, a failure, a time-out or a cancel). One request
// at a time; a second start while one runs is refused, so a double click cannot send
// twice. Any failure (no connection, time-out, an HTTP error status) gives an empty answer
// and says what failed, and whether the request had reached the gateway by then.
class SmsGatewayClient : public QObject {
    Q_OBJECT
public:
    explicit SmsGatewayClient(const SmsEndpoints& endpoints, QObject* parent = nullptr);
    ~SmsGatewayClient() override;

    const SmsEndpoints& endpoints() const { return m_endpoints; }
    void setEndpoints(const SmsEndpoints& endpoints) { m_endpoints = endpoints; }

    // The credit query of the gateway for a user name and password. False when a request
    // is already running (nothing is started).
    bool queryCredit(SmsGateway gateway, const QString& user, const QString& password);
    // Posts a bulk document, already encoded.
    bool sendBulk(SmsGateway gateway, const QByteArray& document);

    bool isBusy() const { return !m_reply.isNull(); }
    // Stops the running request; finished() reports it as cancelled.
    void cancel();

    // NetGSM's credit query address; the values are percent-encoded (their ISO-8859-9 bytes).
    QUrl netGsmCreditUrl(const QString& user, const QString& password) const;

signals:
    void busyChanged(bool busy);
    void finished(const SmsGatewayReply& reply);

private:
    bool start(QNetworkReply* reply);
    void onFinished();
    QNetworkRequest postRequest(const QString& base, const QString& path) const;

    SmsEndpoints m_endpoints;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_cancelling = false;
};
