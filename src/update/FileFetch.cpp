/*
 * Runs one GET into a caller's device. start() resets the run and wires the reply's signals, and
 * readAvailable() writes status-200 chunks into the sink while counting them against the limit.
 * done() turns the reply's end into Finished or a failure, and a single-shot silence timer,
 * restarted on each sign of life, ends a stalled request. fail() and the success branch of done()
 * both set m_ended, and every entry point returns early once it is set, which keeps finished() to
 * one emission.
 */
#include "FileFetch.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

FileFetch::FileFetch(QNetworkAccessManager* network, int silenceTimeoutMs, QObject* parent)
    : QObject(parent), m_network(network) {
    m_silence.setSingleShot(true);
    m_silence.setInterval(silenceTimeoutMs);
    connect(&m_silence, &QTimer::timeout, this, &FileFetch::silence);
}

FileFetch::~FileFetch() {
    if (m_reply) {
        // Disconnects before aborting so the abort's own signals do not reach this object while it
        // is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void FileFetch::start(const QUrl& url, QIODevice* sink, qint64 maxBytes) {
    m_sink = sink;
    m_maxBytes = maxBytes;
    m_received = 0;
    m_state = State::Busy;
    m_error.clear();
    m_ended = false;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/html"));
    request.setRawHeader("Accept", "text/html, */*");
    // Every download is checked against its hash, so no cache may answer in its place.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileFetch::readAvailable);
    // Headers, progress and data each restart the silence timer, so only a gap longer than the
    // time-out ends the request, not a long download.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] { m_silence.start(); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 got, qint64 total) {
        m_silence.start();
        emit progress(got, total);
    });
    connect(m_reply, &QNetworkReply::finished, this, &FileFetch::done);
    m_silence.start();
}

void FileFetch::abort() {
    if (m_reply && m_state == State::Busy)
        fail(State::Canceled, QStringLiteral("İndirme durduruldu."));
}

void FileFetch::readAvailable() {
    if (!m_reply || m_ended)
        return;
    m_silence.start();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A non-200 body is drained and dropped, so the sink gets nothing of an error page; done()
    // reports the status.
    if (status != 200) {
        m_reply->readAll(); // an error page is not the file
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    // The size is checked before writing: with maxBytes 1000, a 600-byte chunk after 500 bytes
    // makes 1100 and fails without writing that chunk.
    if (m_maxBytes >= 0 && m_received > m_maxBytes) {
        fail(State::Failed, QStringLiteral("Sunucudan beklenenden büyük yanıt geldi."));
        return;
    }
    if (m_sink->write(chunk) != chunk.size())
        fail(State::Failed, QStringLiteral("Dosya yazılamadı: %1").arg(m_sink->errorString()));
}

void FileFetch::done() {
    if (!m_reply || m_ended)
        return;
    // Drains the bytes left in the reply first, because a write or size failure there already ends
    // the fetch.
    readAvailable();
    if (m_ended)
        return;
    const QNetworkReply::NetworkError code = m_reply->error();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (code == QNetworkReply::NoError && status == 200) {
        m_ended = true;
        m_silence.stop();
        m_state = State::Finished;
        m_reply->deleteLater();
        m_reply = nullptr;
        emit finished();
        return;
    }
    if (status != 0 && status != 200) {
        fail(State::Failed, QStringLiteral("Sunucu hatası %1: %2")
                                .arg(status)
                                .arg(m_reply->url().toDisplayString()));
        return;
    }
    switch (code) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        // Counts as never reaching the server only when no body byte arrived.
        m_unreachable = m_received == 0;
        break;
    default:
        break;
    }
    // Missing content and codes from ProtocolUnknownError upward are Failed; the connection-level
    // codes below are Canceled.
    fail(code == QNetworkReply::ContentNotFoundError || code >= QNetworkReply::ProtocolUnknownError
             ? State::Failed
             : State::Canceled,
         m_reply->errorString());
}

void FileFetch::silence() {
    if (!m_reply || m_ended)
        return;
    m_timedOut = true;
    // Unreachable only when neither a status nor a byte arrived before the silence.
    m_unreachable =
        m_received == 0 && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull();
    // The interval is shown in seconds, so 15000 ms reads as 15.
    fail(State::Canceled, QStringLiteral("Sunucu %1 saniyedir yanıt vermiyor.")
                              .arg(m_silence.interval() / 1000.0, 0, 'g', 3));
}

void FileFetch::fail(State state, const QString& error) {
    if (m_ended)
        return;
    m_ended = true;
    m_silence.stop();
    m_state = state;
    m_error = error;
    if (m_reply) {
        // m_reply is cleared before abort(), so a done() re-entered through the abort finds no
        // reply and returns.
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    emit finished();
}
