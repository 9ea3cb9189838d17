/*
 * Supplies the page list beside the preview: each row is a page number with a small picture of
 * that page. `data` answers the list's questions per role; only `DecorationRole` calls
 * `thumbnail`, so pictures are painted only for rows the list asks about. Painted pictures stay in
 * a cache until `setDocument` clears it inside a model reset.
 */
#include "PreviewThumbnailModel.h"

#include "PreviewDocument.h"

#include <QPainter>
#include <QPixmap>

PreviewThumbnailModel::PreviewThumbnailModel(QObject* parent) : QAbstractListModel(parent) {
    // `insert` below uses the default cost of 1 per picture, so the cache keeps up to 400
    // thumbnails before it drops the least recently used.
    m_cache.setMaxCost(400);
}

void PreviewThumbnailModel::setDocument(const PreviewDocument* document) {
    beginResetModel();
    m_document = document;
    // Clearing inside the reset means no picture of the old document is ever shown for a row of
    // the new one.
    m_cache.clear();
    endResetModel();
}

int PreviewThumbnailModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so any valid parent has no rows, and no document means an empty list.
    if (parent.isValid() || m_document == nullptr)
        return 0;
    return m_document->pageCount();
}

// Callers must have checked `m_document`; `data` does so before reaching here.
QImage PreviewThumbnailModel::thumbnail(int page) const {
    if (const QImage* cached = m_cache.object(page))
        return *cached;
    // The picture keeps the paper's proportions inside the thumbnail box: a page of 2100 by 2970
    // units becomes about 110 by 156 pixels. A size that is not positive falls back to the whole
    // box.
    const QSizeF paper = m_document->pageSize(page);
    QSize size = thumbnailSize();
    if (paper.width() > 0 && paper.height() > 0)
        size = paper.scaled(QSizeF(thumbnailSize()), Qt::KeepAspectRatio).toSize();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_document->paintPage(p, page, QRectF(QPointF(0, 0), QSizeF(size)));
        p.setPen(QColor(0x90, 0x90, 0x90));
        // The grey frame is inset by one pixel on the right and bottom so that it stays inside the
        // image.
        p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    }
    // The cache owns its own heap copy; the caller gets the local picture.
    m_cache.insert(page, new QImage(picture));
    return picture;
}

QVariant PreviewThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || m_document == nullptr || index.row() >= m_document->pageCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::number(index.row() + 1);
    case Qt::DecorationRole:
        return thumbnail(index.row());
    case Qt::SizeHintRole:
        // Padding around the icon leaves room for the page number under it.
        return QSize(thumbnailSize().width() + 24, thumbnailSize().height() + 30);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignHCenter | Qt::AlignBottom);
    default:
        return {};
    }
}
