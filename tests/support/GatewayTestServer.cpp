/*
 * A local HTTP server for tests that listens on loopback, records each request it parses and
 * answers with the status and body given to setResponse. Bytes are buffered per socket until a
 * full header and the body its Content-Length announces have arrived. The request is then stored
 * and requestReceived is emitted; unless silent, one reply is written and the connection closed.
 * waitForRequests runs a local event loop until enough requests are recorded or the timeout fires.
 */
#include "GatewayTestServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

GatewayTestServer::GatewayTestServer(QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this)) {
    // Port 0 lets the system choose a free port, which port() and baseUrl() read back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &GatewayTestServer::onConnection);
}

GatewayTestServer::~GatewayTestServer() = default;

QString GatewayTestServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

quint16 GatewayTestServer::port() const {
    return m_server->serverPort();
}

void GatewayTestServer::setResponse(int status, const QByteArray& body) {
    m_status = status;
    m_body = body;
}

void GatewayTestServer::onConnection() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void GatewayTestServer::onReadable(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const int headerEnd = int(buffer.indexOf("\r\n\r\n"));
        if (headerEnd < 0)
            return;
        Request r;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = int(lines[i].indexOf(':'));
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                 lines[i].mid(colon + 1).trimmed());
        }
        // A request without Content-Length counts as having no body; if the body is still short,
        // returning keeps the buffer so the next readyRead parses it again.
        const int length = r.headers.value("content-length", "0").toInt();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        r.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests << r;
        emit requestReceived();
        // Silent mode sends nothing and keeps parsing, so several requests already in the buffer
        // are all recorded.
        if (m_silent)
            continue;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(m_status) + " X\r\n";
        answer += "Content-Type: text/plain; charset=ISO-8859-9\r\n";
        answer += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
        answer += "Connection: close\r\n\r\n";
        answer += m_body;
        socket->write(answer);
        socket->disconnectFromHost();
        return;
    }
}

bool GatewayTestServer::waitForRequests(int count, int timeoutMs) {
    // Returning early avoids waiting for a signal that was already emitted.
    if (m_requests.size() >= count)
        return true;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &GatewayTestServer::requestReceived, &loop, [&] {
        if (m_requests.size() >= count)
            loop.quit();
    });
    guard.start(timeoutMs);
    loop.exec();
    return m_requests.size() >= count;
}
