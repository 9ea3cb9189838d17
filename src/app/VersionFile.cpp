#include "VersionFile.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace {
constexpr int kFieldStart = 9; // 0-based start of characters 10..18
constexpr int kFieldLength = 9;

[[noreturn]] void failVersionFile(const QString& text) {
    throw std::runtime_error(text.toStdString());
}
} // namespace

int VersionFile::readBuildNumber(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return 0;
    if (!file.open(QIODevice::ReadOnly))
        failVersionFile(QStringLiteral("Sürüm dosyası okunamadı: %1 (%2)").arg(path, file.errorString()));
    return parseBuildNumber(file.readAll());
}

int VersionFile::parseBuildNumber(const QByteArray& contents) {
    QString text = QString::fromUtf8(contents);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 2)
        failVersionFile(QStringLiteral("Sürüm dosyasında ikinci satır yok."));
    // Like a substring of up to nine characters: a line that ends early yields the digits
    // it has ("Versiyon=42" gives 42); a line that ends before the field yields nothing.
    const QString field = lines.at(1).mid(kFieldStart, kFieldLength);
    bool ok = false;
    const int number = field.toInt(&ok);
    if (field.isEmpty() || !ok || field.trimmed() != field)
        failVersionFile(QStringLiteral("'%1' geçerli bir yapı numarası değil.").arg(field));
    return number;
}
