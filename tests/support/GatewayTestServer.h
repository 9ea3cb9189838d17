#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) that plays a remote service in tests:
// it keeps every request exactly as received and answers each with the status and body
// set by the test, or stays silent (for time-outs). Nothing leaves the machine.
class GatewayTestServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target;                    // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    explicit GatewayTestServer(QObject* parent = nullptr);
    ~GatewayTestServer() override;

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    quint16 port() const;

    void setResponse(int status, const QByteArray& body);
    // Silent: requests are read but never answered.
    void setSilent(bool silent) { m_silent = silent; }

    const QList<Request>& requests() const { return m_requests; }
    Request lastRequest() const { return m_requests.value(m_requests.size() - 1); }
    // Waits (running the event loop) until `count` requests arrived; false on time-out.
    bool waitForRequests(int count, int timeoutMs = 10000);

signals:
    void requestReceived();

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);

    QTcpServer* m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
    int m_status = 200;
    QByteArray m_body;
    bool m_silent = false;
};
