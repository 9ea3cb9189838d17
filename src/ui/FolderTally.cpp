#include "FolderTally.h"

#include <QFileInfo>

namespace {

// A painted sheet is kept only to be looked at again in the sheet view: a small copy is
// enough, and a folder of hundreds of refused pictures stays light.
constexpr int kKeptWidth = 640;
constexpr int kKeptHeight = 480;

} // namespace

void FolderTally::clear() {
    m_stored = 0;
    m_refused.clear();
}

void FolderTally::addStored(const QString&) {
    ++m_stored;
}

void FolderTally::addRefused(const QString& file, const QString& reason, const QImage& view) {
    QImage kept = view;
    if (!kept.isNull() && (kept.width() > kKeptWidth || kept.height() > kKeptHeight))
        kept = kept.scaled(kKeptWidth, kKeptHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_refused.append({file, reason, kept});
}

QString FolderTally::summaryText() const {
    return QStringLiteral("%1 form okundu: %2 kaydedildi, %3 kaydedilmedi.")
        .arg(total())
        .arg(m_stored)
        .arg(refusedCount());
}

QString FolderTally::fileLine(const QString& file, const QString& reason) {
    return QFileInfo(file).fileName() + QStringLiteral(": ") + reason;
}
