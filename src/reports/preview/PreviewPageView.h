#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QVector>

class PreviewDocument;

// The pages of a report one under the other, as on a desk. Only the pages in sight are
// painted, each once per zoom step into a cached picture, so scrolling through a report
// of hundreds of pages costs no more than the pages the user actually looks at.
class PreviewPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { FitWidth, FitPage, Percent };

    explicit PreviewPageView(QWidget* parent = nullptr);

    // Does not take ownership; nullptr shows nothing.
    void setDocument(const PreviewDocument* document);
    const PreviewDocument* document() const { return m_document; }
    // Forget the painted pictures (the document's contents changed).
    void reload();

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const { return m_mode; }
    // Sets percent mode; 100 is the paper's real size on the screen.
    void setZoomPercent(int percent);
    // The zoom in effect, in percent, whatever the mode.
    int zoomPercent() const;

    int currentPage() const { return m_current; }
    void showPage(int page);

    // Marks a found text; the view scrolls it into sight. An empty rect clears the mark.
    void setHighlight(int page, const QRectF& box);

    // How many page pictures have been painted since the document was set (lazy painting).
    int paintedPageCount() const { return m_paintedCount; }
    // Pixel rectangle of a page inside the scrolled area, for tests and hit testing.
    QRect pageRect(int page) const;

signals:
    void currentPageChanged(int page);
    void zoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerUnit() const;
    void relayout();
    void updateCurrentFromScroll();
    QImage pagePicture(int page, const QSize& size);

    const PreviewDocument* m_document = nullptr;
    ZoomMode m_mode = ZoomMode::FitWidth;
    int m_percent = 100;
    double m_scale = 1.0; // pixels per tenth of a millimetre
    QVector<QRect> m_rects;
    QSize m_contentSize;
    int m_current = 0;
    QCache<int, QImage> m_cache;
    int m_paintedCount = 0;
    int m_highlightPage = -1;
    QRectF m_highlight;
    bool m_scrolling = false;
};
