/*
 * Lays out all pages of a preview document in one scrolling column, paints the visible ones from a
 * picture cache, and tracks which page is current. relayout turns the zoom mode into a scale in
 * pixels per tenth of a millimetre, sizes and centres one rectangle per page, sets the scroll
 * ranges and keeps the current page in view. It runs after a new document, a reload, a zoom change
 * or a resize. paintEvent draws only the pages that meet the visible area, taking each image from
 * pagePicture, which reuses a cached picture while its size still matches. Scrolling, the page
 * keys, showPage and setHighlight all update the current page and emit currentPageChanged when it
 * changes.
 */
#include "PreviewPageView.h"

#include "PreviewDocument.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 18; // around the pages, pixels
constexpr int kGap = 18;    // between pages
constexpr int kMinPercent = 10;
constexpr int kMaxPercent = 800;
// Since this many units make an inch, logicalDpiX() / kUnitsPerInch is the 100 % scale in pixels
// per unit.
constexpr double kUnitsPerInch = 254.0; // tenths of a millimetre

} // namespace

PreviewPageView::PreviewPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("PreviewPageView"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // Pictures of about forty A4 pages at 100 % on a common screen.
    m_cache.setMaxCost(160 * 1024);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void PreviewPageView::setDocument(const PreviewDocument* document) {
    // A new document drops the cached pictures and the highlight, because both are keyed by the
    // old document's page numbers, and starts again at page 0.
    m_document = document;
    m_current = 0;
    m_paintedCount = 0;
    m_highlightPage = -1;
    m_cache.clear();
    relayout();
    verticalScrollBar()->setValue(0);
    emit currentPageChanged(0);
}

void PreviewPageView::reload() {
    // For a document whose pages changed: the pictures are repainted and the layout redone, while
    // the current page is kept.
    m_cache.clear();
    relayout();
}

void PreviewPageView::setZoomMode(ZoomMode mode) {
    m_mode = mode;
    relayout();
}

void PreviewPageView::setZoomPercent(int percent) {
    // An explicit percent is held within 10–800 and leaves any fit mode.
    m_percent = std::clamp(percent, kMinPercent, kMaxPercent);
    m_mode = ZoomMode::Percent;
    relayout();
}

int PreviewPageView::zoomPercent() const {
    // The scale is expressed as a percent of the 100 % scale. At 96 dpi that base is about 0.378
    // px per unit, so a scale of 0.567 reads as 150 %.
    return int(std::lround(m_scale / (logicalDpiX() / kUnitsPerInch) * 100.0));
}

double PreviewPageView::pixelsPerUnit() const {
    const double real = logicalDpiX() / kUnitsPerInch;
    // Percent mode, and a view with no pages, use the stored percent directly.
    if (m_mode == ZoomMode::Percent || m_document == nullptr || m_document->pageCount() == 0)
        return real * m_percent / 100.0;
    double widest = 1, tallest = 1;
    // The fit modes size against the widest and tallest of at most the first 50 pages; starting
    // both at 1 keeps the divisions below finite.
    for (int i = 0, n = m_document->pageCount(); i < n && i < 50; ++i) {
        const QSizeF s = m_document->pageSize(i);
        widest = std::max(widest, s.width());
        tallest = std::max(tallest, s.height());
    }
    const QSize area = viewport()->size();
    // The vertical scroll bar is always there when a report has more than one page.
    const int barWidth =
        verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A hidden vertical bar's width is reserved anyway, so the fit does not jump when the bar
    // appears, while a visible bar already lies outside the viewport. Example: an 800 px viewport
    // with the bar shown and a widest page of 2100 gives (800 − 36) / 2100 ≈ 0.364 px per unit,
    // about 96 % at 96 dpi.
    const double byWidth = (area.width() - barWidth - 2.0 * kMargin) / widest;
    const double byHeight = (area.height() - 2.0 * kMargin) / tallest;
    // Fit width uses the width alone; the other fit mode takes the smaller scale so that a whole
    // page fits both ways.
    const double fit = m_mode == ZoomMode::FitWidth ? byWidth : std::min(byWidth, byHeight);
    // The fit is clamped to the same 10–800 % range as explicit percents.
    return std::clamp(fit, real * kMinPercent / 100.0, real * kMaxPercent / 100.0);
}

void PreviewPageView::relayout() {
    const int keepPage = m_current;
    const double oldScale = m_scale;
    m_scale = pixelsPerUnit();
    // Cached pictures are dropped only when the scale really changed, so a resize in percent mode
    // keeps them.
    if (std::abs(oldScale - m_scale) > 1e-9)
        m_cache.clear();
    const int n = m_document ? m_document->pageCount() : 0;
    m_rects.resize(n);
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const QSizeF s = m_document->pageSize(i);
        m_rects[i].setSize(
            QSize(int(std::lround(s.width() * m_scale)), int(std::lround(s.height() * m_scale))));
        widest = std::max(widest, m_rects[i].width());
    }
    // The content is at least as wide as the viewport, and each page is centred within it.
    const int contentWidth = std::max(viewport()->width(), widest + 2 * kMargin);
    int y = kMargin;
    // Pages stack from kMargin down with kGap between them: two pages 1123 px high sit at 18 and
    // 1159, and the content ends up 1159 + 1123 + 18 = 2300 px high.
    for (int i = 0; i < n; ++i) {
        m_rects[i].moveTopLeft(QPoint((contentWidth - m_rects[i].width()) / 2, y));
        y += m_rects[i].height() + kGap;
    }
    m_contentSize = QSize(contentWidth, n > 0 ? y - kGap + kMargin : 0);
    // Each scroll range is the content beyond the viewport, never negative, and a page step is one
    // viewport.
    horizontalScrollBar()->setRange(0, std::max(0, m_contentSize.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, m_contentSize.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // After a zoom or a resize the view returns to the page that was current, clamped in case the
    // document shrank.
    if (n > 0)
        showPage(std::min(keepPage, n - 1));
    viewport()->update();
    emit zoomChanged(zoomPercent());
}

QRect PreviewPageView::pageRect(int page) const {
    // A page outside the layout gives an empty rectangle.
    if (page < 0 || page >= m_rects.size())
        return {};
    return m_rects[page];
}

void PreviewPageView::showPage(int page) {
    if (m_rects.isEmpty())
        return;
    page = std::clamp(page, 0, int(m_rects.size()) - 1);
    // m_scrolling stops the scroll change from recomputing the current page in scrollContentsBy,
    // so the page asked for is the one that becomes current.
    m_scrolling = true;
    // The page's top is placed kMargin below the top of the view, so page 0 scrolls to 0.
    verticalScrollBar()->setValue(m_rects[page].top() - kMargin);
    m_scrolling = false;
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
    viewport()->update();
}

void PreviewPageView::setHighlight(int page, const QRectF& box) {
    // An empty box clears the highlight.
    m_highlightPage = box.isEmpty() ? -1 : page;
    m_highlight = box;
    if (m_highlightPage >= 0 && page < m_rects.size()) {
        const QRect r = m_rects[page];
        // The box is in page units; multiplying by m_scale and adding the page's position gives
        // content pixels.
        const int top = r.top() + int(box.top() * m_scale);
        const int bottom = r.top() + int(box.bottom() * m_scale);
        QScrollBar* v = verticalScrollBar();
        // The view scrolls only when the box is not wholly visible, and then puts its top a third
        // of the way down.
        if (top < v->value() || bottom > v->value() + viewport()->height())
            v->setValue(top - viewport()->height() / 3);
        const int left = r.left() + int(box.left() * m_scale);
        QScrollBar* h = horizontalScrollBar();
        // Horizontally, the box's left edge is kept at least 40 pixels inside the view.
        if (left < h->value() || left > h->value() + viewport()->width() - 40)
            h->setValue(left - 40);
        if (page != m_current) {
            m_current = page;
            emit currentPageChanged(page);
        }
    }
    viewport()->update();
}

QImage PreviewPageView::pagePicture(int page, const QSize& size) {
    // The cache is keyed by page only, so a picture of another size, after a zoom or on a screen
    // with another pixel ratio, is painted again and replaces the old one.
    if (QImage* cached = m_cache.object(page); cached && cached->size() == size)
        return *cached;
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_document->paintPage(p, page, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // m_paintedCount counts the pages actually painted since setDocument last reset it.
    ++m_paintedCount;
    // The cache takes its own copy, with a cost equal to the picture's size in KiB and at least 1.
    m_cache.insert(page, new QImage(picture), std::max<qsizetype>(1, picture.sizeInBytes() / 1024));
    return picture;
}

void PreviewPageView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(0x6b, 0x72, 0x7a));
    if (m_document == nullptr)
        return;
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect visible(offset, viewport()->size());
    const qreal dpr = viewport()->devicePixelRatioF();
    // Pages are stored top to bottom, so pages above the view are skipped and the first page below
    // it ends the loop.
    for (int i = 0; i < m_rects.size(); ++i) {
        const QRect r = m_rects[i];
        if (r.bottom() < visible.top())
            continue;
        if (r.top() > visible.bottom())
            break;
        const QRect onScreen = r.translated(-offset);
        // A translucent shadow offset 3 px right and 4 px down is drawn first; the page then
        // covers most of it.
        p.fillRect(onScreen.translated(3, 4), QColor(0, 0, 0, 70));
        // The picture is rendered in device pixels, the page size times the pixel ratio, and
        // tagged with that ratio. drawImage then places it at the page's logical size, keeping it
        // sharp on high-density screens.
        QImage picture = pagePicture(i, (QSizeF(r.size()) * dpr).toSize());
        picture.setDevicePixelRatio(dpr);
        p.drawImage(onScreen.topLeft(), picture);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(onScreen.adjusted(0, 0, -1, -1));
        if (i == m_highlightPage) {
            // The highlight is mapped from page units the same way as in setHighlight, then
            // widened by 2 px at the sides and 1 px at top and bottom.
            const QRectF box(onScreen.left() + m_highlight.left() * m_scale,
                             onScreen.top() + m_highlight.top() * m_scale,
                             m_highlight.width() * m_scale, m_highlight.height() * m_scale);
            p.fillRect(box.adjusted(-2, -1, 2, 1), QColor(255, 200, 0, 90));
            p.setPen(QPen(QColor(230, 140, 0), 1.5));
            p.drawRect(box.adjusted(-2, -1, 2, 1));
        }
    }
}

void PreviewPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A resize changes the fit scale and the scroll ranges, so the layout is redone.
    relayout();
}

// Nothing is scrolled pixel by pixel; paintEvent reads the scroll values and redraws the whole
// viewport.
void PreviewPageView::scrollContentsBy(int, int) {
    updateCurrentFromScroll();
    viewport()->update();
}

void PreviewPageView::updateCurrentFromScroll() {
    if (m_scrolling || m_rects.isEmpty())
        return;
    // The page covering the upper third of the view is the one the user reads.
    const int probe = verticalScrollBar()->value() + viewport()->height() / 3;
    // The current page is the last one whose top, less the gap, lies at or above the probe. For
    // example, with a 900 px view scrolled to 1000 the probe is 1300, so the page at 1159 (1141
    // once the gap is subtracted) is current.
    int page = 0;
    for (int i = 0; i < m_rects.size(); ++i) {
        if (m_rects[i].top() - kGap <= probe)
            page = i;
        else
            break;
    }
    if (page != m_current) {
        m_current = page;
        emit currentPageChanged(page);
    }
}

void PreviewPageView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    // The page keys move by whole pages from the current one, and showPage clamps at both ends.
    case Qt::Key_PageDown:
        showPage(m_current + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_current - 1);
        return;
    case Qt::Key_Home:
        // Only Ctrl+Home and Ctrl+End jump to the first or last page; plain Home and End keep the
        // scroll area's own handling.
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            showPage(int(m_rects.size()) - 1);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PreviewPageView::wheelEvent(QWheelEvent* event) {
    // Ctrl+wheel zooms in or out by 10 points from the percent shown now, which also leaves any
    // fit mode; a wheel without Ctrl scrolls as usual.
    if (event->modifiers() & Qt::ControlModifier) {
        const int step = event->angleDelta().y() > 0 ? 10 : -10;
        setZoomPercent(zoomPercent() + step);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
