#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QImage>

class PreviewDocument;

// The page list beside the preview: one small picture per page, painted only when the
// list asks for it (it asks for the rows in sight).
class PreviewThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PreviewThumbnailModel(QObject* parent = nullptr);

    void setDocument(const PreviewDocument* document);
    static QSize thumbnailSize() { return {110, 156}; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QImage thumbnail(int page) const;

    const PreviewDocument* m_document = nullptr;
    mutable QCache<int, QImage> m_cache;
};
