/*
 * Banner that fetches an HTML page and shows it, or falls back to its own name-and-version line
 * when the request fails. m_showsOwnText records which one is shown, so setOwnText replaces only
 * its own text or an empty view and never a loaded page. The network manager is created on the
 * first load, and finished fills the view and emits loaded.
 */
#include "BannerView.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScrollBar>

namespace {
// Transfer timeout of 15 seconds; at most 512 KiB of a page is read.
constexpr int kTimeoutMs = 15000;
constexpr qint64 kMaxPageBytes = 512 * 1024;
} // namespace

BannerView::BannerView(QWidget* parent) : QTextBrowser(parent) {
    setObjectName(QStringLiteral("Banner"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setOpenLinks(false);
    // A link on the banner opens in the user's browser, never inside the program.
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        // Only http and https links open; any other scheme is ignored.
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });
}

void BannerView::load(const QUrl& url) {
    if (!url.isValid() || url.isEmpty())
        return;
    // Created once, so repeated loads share one manager and finished is connected only once.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        connect(m_network, &QNetworkAccessManager::finished, this, &BannerView::finished);
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    // Redirects are followed unless they go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    m_network->get(request);
}

void BannerView::showPage(const QByteArray& html) {
    m_showsOwnText = false;
    setHtml(QString::fromUtf8(html));
    verticalScrollBar()->setValue(0);
}

void BannerView::setOwnText(const QString& name, const QString& version) {
    m_name = name;
    m_version = version;
    // A loaded page stays; only the own text or an empty view is redrawn with the new name and
    // version.
    if (m_showsOwnText || toPlainText().isEmpty())
        showOwnText();
}

void BannerView::showOwnText() {
    m_showsOwnText = true;
    setHtml(QStringLiteral("<table width='100%' height='100%' cellpadding='0'><tr>"
                           "<td valign='middle' style='padding-left:12px'>"
                           "<span style='font-size:13pt; font-weight:bold; color:#0f2f5c'>%1</span>"
                           "&nbsp;&nbsp;<span style='color:#51627a'>%2</span>"
                           "&nbsp;&nbsp;&nbsp;<span style='color:#51627a'>Optik form okuma ve "
                           "sınav değerlendirme</span></td></tr></table>")
                .arg(m_name.toHtmlEscaped(), m_version.toHtmlEscaped()));
    verticalScrollBar()->setValue(0);
}

void BannerView::finished(QNetworkReply* reply) {
    // deleteLater, because the reply is still read below.
    reply->deleteLater();
    const bool ok = reply->error() == QNetworkReply::NoError;
    if (ok) {
        setSource(QUrl()); // relative links resolve against nothing local
        // read stops at kMaxPageBytes, so a longer page is shown cut off.
        showPage(reply->read(kMaxPageBytes));
    } else {
        showOwnText();
    }
    // Emitted after either branch, with ok telling whether the page or the own text is shown.
    emit loaded(ok);
}
