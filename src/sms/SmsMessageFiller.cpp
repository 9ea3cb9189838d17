/*
 * Builds one student's message from a template, taking field texts through a callback. The
 * callback lets the same code serve any row source. scores formats an exam family's score columns,
 * and fill replaces the placeholders, using scores for "{puanlar}".
 */
#include "SmsMessageFiller.h"

#include <QStringList>

QString SmsMessageFiller::scores(const QString& type, const FieldText& field) {
    // For a type other than YGS, YKS or KTT, the list stays empty and the join gives "".
    QStringList parts;
    if (type == QLatin1String("YGS")) {
        for (int i = 1; i <= 6; ++i) {
            const QString name = QStringLiteral("YGS%1").arg(i);
            // Gives "YGS1:a, YGS2:b, …, YGS6:f" once joined, with each value as the callback
            // returns it.
            parts << name + QLatin1Char(':') + field(name);
        }
    } else if (type == QLatin1String("YKS")) {
        for (const char* name : {"TYT", "SOZ", "SAY", "EA"})
            parts << QLatin1String(name) + QLatin1Char(':') + field(QLatin1String(name));
    } else if (type == QLatin1String("KTT")) {
        // KTT has a single score, so its value is returned bare, without a label.
        return field(QStringLiteral("Puan"));
    }
    return parts.join(QStringLiteral(", "));
}

QString SmsMessageFiller::fill(const QString& templateText, const QString& type, bool examChosen,
                               const FieldText& field) {
    QString m = templateText;
    // Applied for every message type. For example, Ad "Ali" and Soyad "Yılmaz" give "Ali Yılmaz".
    m.replace(QStringLiteral("{adsoyad}"),
              field(QStringLiteral("Ad")) + QLatin1Char(' ') + field(QStringLiteral("Soyad")),
              Qt::CaseInsensitive);
    const bool family = type == QLatin1String("YGS") || type == QLatin1String("YKS") ||
                        type == QLatin1String("KTT");
    if (examChosen && family)
        m.replace(QStringLiteral("{sinav}"), field(QStringLiteral("SinavAd")), Qt::CaseInsensitive);
    if (family)
        m.replace(QStringLiteral("{puanlar}"), scores(type, field), Qt::CaseInsensitive);
    return m;
}
