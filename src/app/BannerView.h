#pragma once

#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The banner strip under the toolbar: shows the maker's promotional page as rich text
// (no browser engine, no scripts). Until the page arrives, and offline or on any error,
// it shows the program's own name and version instead of an empty band; no message.
class BannerView : public QTextBrowser {
    Q_OBJECT
public:
    explicit BannerView(QWidget* parent = nullptr);

    void load(const QUrl& url);
    // The program's own line, shown whenever there is no page.
    void setOwnText(const QString& name, const QString& version);
    void showOwnText();
    bool showsOwnText() const { return m_showsOwnText; }
    // Shows an HTML page the way a fetched one is shown.
    void showPage(const QByteArray& html);

signals:
    void loaded(bool ok);

private:
    void finished(QNetworkReply* reply);

    QNetworkAccessManager* m_network = nullptr;
    QString m_name;
    QString m_version;
    bool m_showsOwnText = false;
};
