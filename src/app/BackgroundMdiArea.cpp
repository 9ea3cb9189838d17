/*
 * Paints the MDI viewport with a ShellArt background, cached in m_scaled and rebuilt only when the
 * viewport size changes; each resize repaints the whole viewport.
 */
#include "BackgroundMdiArea.h"

#include "ShellArt.h"

#include <QPainter>
#include <QResizeEvent>

BackgroundMdiArea::BackgroundMdiArea(QWidget* parent) : QMdiArea(parent) {
    setObjectName(QStringLiteral("MdiArea"));
    setFrameShape(QFrame::NoFrame);
}

void BackgroundMdiArea::paintEvent(QPaintEvent* event) {
    const QSize size = viewport()->size();
    if (m_scaled.size() != size)
        m_scaled = ShellArt::background(size);
    QPainter p(viewport());
    p.drawPixmap(event->rect(), m_scaled, event->rect());
}

void BackgroundMdiArea::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    viewport()->update();
}
