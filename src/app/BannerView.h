#pragma once

#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The banner strip under the toolbar: shows the maker's promotional page as rich text
// (no browser engine, no scripts). Offline or on any error it stays silently empty.
class BannerView : public QTextBrowser {
    Q_OBJECT
public:
    explicit BannerView(QWidget* parent = nullptr);

    void load(const QUrl& url);
    // Shows an HTML page the way a fetched one is shown.
    void showPage(const QByteArray& html);

signals:
    void loaded(bool ok);

private:
    void finished(QNetworkReply* reply);

    QNetworkAccessManager* m_network = nullptr;
};
