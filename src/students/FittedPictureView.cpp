/*
 * Paints the student photo scaled into the frame's inner area, keeping its proportions and
 * centring it. The JPEG is decoded again only when the bytes from jpeg() differ in address or size
 * from the ones decoded last.
 */
#include "FittedPictureView.h"

#include <QPainter>
#include <QStyleOptionFrame>

FittedPictureView::FittedPictureView(QWidget* parent) : PictureView(parent) {}

void FittedPictureView::paintEvent(QPaintEvent* event) {
    if (!hasPicture()) {
        PictureView::paintEvent(event);
        return;
    }
    const QByteArray bytes = jpeg();
    // Comparing the data pointer and size, not the contents, keeps repeated repaints cheap.
    if (bytes.constData() != m_decodedFrom.constData() || bytes.size() != m_decodedFrom.size()) {
        m_picture.loadFromData(bytes);
        m_decodedFrom = bytes;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(2, 2, -2, -2);
    if (m_picture.isNull() || room.isEmpty())
        return;
    const QSize size = m_picture.size().scaled(room.size(), Qt::KeepAspectRatio);
    // A 100x120 picture in a 200x200 room scales to 166x200 and starts 17 pixels from the left.
    const QRect target(room.x() + (room.width() - size.width()) / 2,
                       room.y() + (room.height() - size.height()) / 2, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}
