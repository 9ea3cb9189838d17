/*
 * Escapes text for the gateways' XML. element replaces & < > with entities, attribute adds both
 * kinds of quote on top of that, and cdata wraps text in a CDATA section, splitting each "]]>".
 */
#include "SmsXml.h"

namespace SmsXml {

QString element(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Each character is handled once, so an & that was already written as part of an entity is
        // never escaped again.
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString attribute(const QString& text) {
    QString out = element(text);
    // Runs on element's output; quotes bring no &, so the entities element made stay as they are.
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return out;
}

QString cdata(const QString& text) {
    QString inner = text;
    // "a]]>b" becomes <![CDATA[a]]]]><![CDATA[>b]]>, which a reader joins back into a]]>b.
    inner.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QLatin1String("<![CDATA[") + inner + QLatin1String("]]>");
}

} // namespace SmsXml
