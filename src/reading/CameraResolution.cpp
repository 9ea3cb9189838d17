/*
 * Cleans a camera's offered picture sizes for listing, and picks the size to open with: the
 * remembered size if it is still offered, else the preferred one, else none.
 */
#include "CameraResolution.h"

#include <algorithm>

QList<QSize> CameraResolution::distinct(const QList<QSize>& offered) {
    QList<QSize> sizes;
    for (const QSize& s : offered) {
        if (s.isValid() && !s.isEmpty() && !sizes.contains(s))
            sizes.append(s);
    }
    // Largest area first and the wider on equal area, so 1280 x 720 (921600) comes before 1024 x
    // 768 (786432); the 64-bit products keep large sizes from overflowing int.
    std::stable_sort(sizes.begin(), sizes.end(), [](const QSize& a, const QSize& b) {
        const qint64 areaA = qint64(a.width()) * a.height();
        const qint64 areaB = qint64(b.width()) * b.height();
        return areaA != areaB ? areaA > areaB : a.width() > b.width();
    });
    return sizes;
}

QSize CameraResolution::choose(const QList<QSize>& offered, const QSize& remembered) {
    if (remembered.isValid() && offered.contains(remembered))
        return remembered;
    if (offered.contains(preferred()))
        return preferred();
    return {};
}

QString CameraResolution::text(const QSize& size) {
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}
