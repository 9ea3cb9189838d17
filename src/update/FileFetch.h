#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// One HTTP GET whose body is written into a device as it arrives. The request gives up
// when the server sends nothing for the silence time-out, so a slow or silent server never
// holds the program. Ends with finished() exactly once.
class FileFetch : public QObject {
    Q_OBJECT
public:
    enum class State {
        None,
        Busy,
        Finished, // the whole body arrived with status 200
        Failed,   // an HTTP error, a write error or a body beyond the limit; error() says which
        Canceled, // no connection, the connection broke, or the server fell silent
    };
    Q_ENUM(State)

    FileFetch(QNetworkAccessManager* network, int silenceTimeoutMs, QObject* parent = nullptr);
    ~FileFetch() override;

    // Starts the request; `sink` must be open for writing and outlive the request.
    // maxBytes < 0: no limit.
    void start(const QUrl& url, QIODevice* sink, qint64 maxBytes = -1);
    void abort();

    State state() const { return m_state; }
    QString error() const { return m_error; }
    // True when the request never reached the server (name lookup or connection failed).
    bool unreachable() const { return m_unreachable; }
    bool timedOut() const { return m_timedOut; }
    qint64 received() const { return m_received; }

signals:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void readAvailable();
    void done();
    void silence();
    void fail(State state, const QString& error);

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QIODevice* m_sink = nullptr;
    QTimer m_silence;
    qint64 m_maxBytes = -1;
    qint64 m_received = 0;
    State m_state = State::None;
    QString m_error;
    bool m_unreachable = false;
    bool m_timedOut = false;
    bool m_ended = false;
};
