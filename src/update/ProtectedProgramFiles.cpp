/*
 * Decides which paths an update may not write in the program folder, and which names cannot go
 * into a manifest entry. Each check answers with a Turkish reason, or with an empty string when
 * the path or name is allowed; paths are split and normalized segment by segment before comparing.
 */
#include "ProtectedProgramFiles.h"

#include "UpdateSettings.h"

#include <QStringList>

namespace {

// One path segment as Windows resolves it: "Data. " is "Data".
QString windowsName(const QString& segment) {
    // Trailing dots and spaces go before lowering, so "Data. " and "DATA" both give "data"; a
    // segment of only dots, such as ".." or ".", becomes empty.
    QString s = segment;
    while (!s.isEmpty() && (s.endsWith(QLatin1Char('.')) || s.endsWith(QLatin1Char(' '))))
        s.chop(1);
    return s.toLower();
}

} // namespace

QString ProtectedProgramFiles::refusal(const QString& localPath) {
    QString path = localPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList segments;
    for (const QString& s : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString name = windowsName(s);
        if (!name.isEmpty()) // "." and "./" lead nowhere
            segments << name;
    }
    if (segments.isEmpty())
        return {};
    const QString first = segments.first();
    // Data is refused at any depth, so "data/log.txt" and "../Data" (its ".." segment was dropped)
    // are both refused; the checks below apply only to a file directly in the program folder, so
    // "sub/guncelleme.ini" passes.
    if (first == QLatin1String("data"))
        return QStringLiteral("okulun veri klasörü (Data)");
    if (segments.size() > 1)
        return {};
    if (first.endsWith(QLatin1String(".ini")))
        return first == UpdateSettings::fileName()
                   ? QStringLiteral("güncelleme ayarları (%1)").arg(UpdateSettings::fileName())
                   : QStringLiteral("programın yanındaki bir ayar dosyası");
    if (first == QLatin1String("pelmoralise.xml") || first == QLatin1String("pelmoralise.xml.sig"))
        return QStringLiteral("kurulu sürümün kaydı");
    if (first.endsWith(QLatin1String(".bak")))
        return QStringLiteral("programın saklanan eski hali");
    if (first.startsWith(QLatin1String(".guncelleme-")) ||
        first.startsWith(QLatin1String(".yazma-denemesi-")))
        return QStringLiteral("programın çalışırken yazdığı bir dosya");
    return {};
}

QString ProtectedProgramFiles::unwritableName(const QString& name) {
    for (const QChar c : name) {
        if (c == QLatin1Char(';'))
            return QStringLiteral("adında \";\" var");
        // Any character below 0x20 or the DEL character 0x7F is refused.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("adında satır sonu ya da denetim karakteri var");
    }
    return {};
}
