#include "DatabaseLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {
// A log that nobody reads must not fill the disk: past this size it starts again and the
// previous one is kept as pelmora.log.1.
constexpr qint64 kMaxLogBytes = 1024 * 1024;
} // namespace

void DatabaseLog::write(const QString& dataDir, const QString& text) {
    if (dataDir.isEmpty())
        return;
    const QString path = QDir(dataDir).filePath(fileName());
    QFile file(path);
    if (file.exists() && file.size() > kMaxLogBytes) {
        QFile::remove(path + QStringLiteral(".1"));
        QFile::rename(path, path + QStringLiteral(".1"));
    }
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QString line = QDateTime::currentDateTime().toString(Qt::ISODate) +
                   QStringLiteral(" [%1] ").arg(QCoreApplication::applicationPid()) + text;
    line.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    file.write(line.toUtf8() + '\n');
}
