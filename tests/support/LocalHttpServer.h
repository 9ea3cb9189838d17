#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the tests of the network clients: it serves the
// files of a folder under a path prefix and can misbehave on chosen paths (no answer, a body
// cut short, a connection reset in the middle of a file). Runs on the test's event loop.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Fault {
        None,
        NotFound, // 404
        Silent,   // reads the request and never answers
        Truncate, // announces the whole length, sends half, closes the connection
        Reset,    // announces the whole length, sends half, resets the connection
    };

    explicit LocalHttpServer(QObject* parent = nullptr);
    ~LocalHttpServer() override;

    // Listens on 127.0.0.1 at a free port.
    bool listen();
    QUrl baseUrl() const; // "http://127.0.0.1:<port>"
    // Requests for prefix + "a/b" are answered with dir + "/a/b".
    void serveDirectory(const QString& prefix, const QString& dir);
    // A fault for one path ("/pelmora/v2/ses/iyi.wav"), or for every path with "*".
    void setFault(const QString& path, Fault fault);
    // The paths requested so far, in order.
    QStringList requests() const { return m_requests; }
    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

private:
    void accept();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path);

    QTcpServer* m_server;
    QString m_prefix;
    QString m_dir;
    QHash<QString, Fault> m_faults;
    QStringList m_requests;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
