/*
 * Keeps the JPEG bytes and the pixmap decoded from them, and redraws after each change and resize.
 * Without a pixmap it shows the placeholder text; otherwise it shows a copy shrunk, proportions
 * kept, to the contents minus 4 pixels. A picture is never enlarged.
 */
#include "PictureView.h"

#include "JpegImage.h"

PictureView::PictureView(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setMinimumSize(48, 48);
    setFrameShape(QFrame::StyledPanel);
    // Ignored lets the layout size the view freely instead of following the current pixmap's size
    // hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PictureView::setJpeg(const QByteArray& jpeg) {
    m_jpeg = jpeg;
    m_pixmap = QPixmap();
    if (!jpeg.isEmpty())
        m_pixmap.loadFromData(jpeg);
    updateView();
}

void PictureView::setPlaceholder(const QString& text) {
    m_placeholder = text;
    updateView();
}

bool PictureView::loadFile(const QString& path) {
    const QByteArray jpeg = JpegImage::fromFile(path);
    if (jpeg.isEmpty())
        return false;
    setJpeg(jpeg);
    emit userChanged();
    return true;
}

void PictureView::clearPicture() {
    setJpeg({});
    emit userChanged();
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateView();
}

void PictureView::updateView() {
    if (m_pixmap.isNull()) {
        setPixmap(QPixmap());
        setText(m_placeholder);
        return;
    }
    const QSize room = contentsRect().size() - QSize(4, 4);
    // Before the layout gives the view a size, the room can be zero or negative; the view is then
    // left as it was.
    if (room.width() <= 0 || room.height() <= 0)
        return;
    QPixmap shown = m_pixmap;
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(shown);
}
