/*
 * Finds a camera's /dev/videoN file. An id that already is such a path is returned as is;
 * otherwise every videoN directory under sysRoot whose name file equals the description (both
 * trimmed) is a candidate, the lowest N wins, and an empty string means no match.
 */
#include "V4l2DeviceLocator.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

QString V4l2DeviceLocator::devicePath(const QByteArray& cameraId, const QString& description,
                                      const QString& sysRoot) {
    static const QRegularExpression node(QStringLiteral("^video(\\d+)$"));
    const QString id = QString::fromUtf8(cameraId);
    // mid(5) drops "/dev/" so the same pattern checks "video3"; "/dev/video" without digits is
    // rejected.
    if (id.startsWith(QLatin1String("/dev/video")) && node.match(id.mid(5)).hasMatch())
        return id;
    int best = -1;
    const QStringList entries = QDir(sysRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch m = node.match(entry);
        if (!m.hasMatch())
            continue;
        QFile name(QDir(sysRoot).filePath(entry + QStringLiteral("/name")));
        if (!name.open(QIODevice::ReadOnly))
            continue;
        if (QString::fromUtf8(name.readAll()).trimmed() != description.trimmed())
            continue;
        const int n = m.captured(1).toInt();
        // If video2 and video0 both carry the name, video0 is kept.
        if (best < 0 || n < best)
            best = n;
    }
    return best < 0 ? QString() : QStringLiteral("/dev/video%1").arg(best);
}
