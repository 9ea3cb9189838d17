/*
 * Serves HTTP on a local port from the test's event loop. accept wires each new socket to
 * readRequest, which buffers bytes until the header block ends and logs the decoded path. answer
 * then looks up a fault for that path and writes a 404, the whole file, half of it, or nothing.
 * m_pending holds one partial request per socket, and a socket's entry is dropped when the socket
 * is destroyed.
 */
#include "LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <sys/socket.h>

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
}

LocalHttpServer::~LocalHttpServer() = default;

bool LocalHttpServer::listen() {
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::baseUrl() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()));
}

void LocalHttpServer::serveDirectory(const QString& prefix, const QString& dir) {
    m_prefix = prefix;
    m_dir = dir;
}

void LocalHttpServer::setFault(const QString& path, Fault fault) {
    m_faults.insert(path, fault);
}

// Binds a free port, reads its number and releases it, so a connection to it right afterwards is
// refused.
quint16 LocalHttpServer::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalHttpServer::accept() {
    // Loops because one newConnection signal can stand for several queued connections.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Drops the socket's buffer once the socket is gone, so m_pending never keeps a deleted
        // pointer as a key.
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
    }
}

void LocalHttpServer::readRequest(QTcpSocket* socket) {
    QByteArray& buffer = m_pending[socket];
    buffer += socket->readAll();
    // Only the header block is awaited. Any bytes after the blank line are dropped by the clear
    // below.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffer.clear();
    // Takes the request target and percent-decodes it, e.g. "GET /a%20b.wav HTTP/1.1" gives "/a
    // b.wav". Any query stays part of the path.
    const QString path = first.size() >= 2 ? QUrl::fromPercentEncoding(first.at(1)) : QString();
    m_requests.append(path);
    answer(socket, path);
}

void LocalHttpServer::answer(QTcpSocket* socket, const QString& path) {
    // An exact path wins over "*", and "*" wins over no fault.
    Fault fault = m_faults.value(path, m_faults.value(QStringLiteral("*"), Fault::None));
    if (fault == Fault::Silent)
        return;
    QByteArray body;
    bool found = false;
    if (fault != Fault::NotFound && !m_dir.isEmpty() && path.startsWith(m_prefix) &&
        !path.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        // With prefix "/files/", the path "/files/a/b.wav" reads dir/a/b.wav. Any path with a ".."
        // segment is answered 404.
        QFile file(QDir(m_dir).filePath(path.mid(m_prefix.size())));
        if (file.open(QIODevice::ReadOnly)) {
            body = file.readAll();
            found = true;
        }
    }
    if (!found) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n");
    if (fault == Fault::None) {
        socket->write(body);
        socket->disconnectFromHost();
        return;
    }
    // Truncate and Reset announce the full length but send half, e.g. 500 of a 1000-byte file, or
    // 500 of 1001.
    socket->write(body.left(body.size() / 2));
    if (fault == Fault::Truncate) {
        socket->disconnectFromHost();
        return;
    }
    // Reset: once the half has left, close with SO_LINGER 0 so the peer sees a reset.
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
        // bytesWritten can fire several times, so the socket is only torn down once nothing is
        // left to send.
        if (socket->bytesToWrite() > 0)
            return;
        const linger hard{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        socket->abort();
        socket->deleteLater();
    });
}
