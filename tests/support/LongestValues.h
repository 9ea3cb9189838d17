#pragma once

// Report rows with the longest values their fields can hold, and the check that a prepared
// report prints every text whole: each text object's lines give back its whole text and
// each line stays inside its box at the font it is printed in.

#include "MemoryReportSource.h"
#include "PreparedReport.h"
#include "ReportTextLayout.h"
#include "Utf8Text.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <memory>

namespace longestvalues {

// Wide letters, so that the values are as long on paper as the fields allow.
inline QString ad() {
    return u("MÜŞERREFĞÜLŞEN WMMÖZ");
} // 20
inline QString soyad() {
    return u("ÇAVUŞOĞLUMEMMEDOĞLUW");
} // 20
inline QString examCode() {
    return u("YGS-DENEME-2026-ŞUBAT-GENEL-01");
} // 30
inline QString examName() {
    return u("GENEL DENEME SINAVI ŞUBAT İKİNCİ OTURUM MMWWÖĞÜŞ01");
} // 50
inline QString lesson() {
    return u("Din Kültürü ve Ahlak Bilgisiii");
} // 30
inline QString answers() {
    return u("ABCDEABCDEABCDEABCDEABCDEABCDEABCDEABCDW");
} // 40
inline QString ruler() {
    return QStringLiteral("1234567890123456789012345678901234567890");
}

inline QString squeezed(QString s) {
    static const QRegularExpression space(QStringLiteral("\\s"));
    s.remove(space);
    return s;
}

// The value of a text field at its longest; other values stay.
inline QVariant longestValue(const QString& field, const QVariant& value) {
    const QString l = field.toLower();
    if (l == QLatin1String("ad"))
        return ad();
    if (l == QLatin1String("soyad"))
        return soyad();
    if (l == QLatin1String("sinavkd"))
        return examCode();
    if (l == QLatin1String("sinavad") || l == QLatin1String("sinavadi"))
        return examName();
    if (l == QLatin1String("ders"))
        return lesson();
    if (l.endsWith(QLatin1String("cevap")))
        return answers();
    return value;
}

// A copy of `rows` with the longest values; `extra` fields are added with `extraValue`
// (or the longest value of their name).
inline std::shared_ptr<MemoryReportSource>
longest(ReportDataSource& rows, const QStringList& extra = {}, const QVariant& extraValue = 12.5) {
    QStringList fields = rows.fieldNames();
    for (const QString& f : extra)
        if (!rows.hasField(f))
            fields << f;
    auto out = std::make_shared<MemoryReportSource>(fields);
    for (int r = 0; r < rows.rowCount(); ++r) {
        rows.moveTo(r);
        QVariantList values;
        for (const QString& f : fields)
            values << longestValue(f, rows.hasField(f) ? rows.value(f) : extraValue);
        out->addRow(values);
    }
    out->moveTo(rows.rowCount() ? 0 : -1);
    return out;
}

// Every text object that lost a character or runs out of its box, described.
inline QStringList cutTexts(const PreparedReport& report) {
    ReportTextLayout layout;
    QStringList out;
    for (const PreparedPage& page : report.pages)
        for (const ReportPrimitive& p : page.primitives) {
            if (p.kind != ReportPrimitive::Kind::Text)
                continue;
            QString lines;
            for (const ReportTextLine& l : p.lines) {
                lines += l.text;
                if (layout.metrics(p.font).horizontalAdvance(l.text) > l.rect.width() + 1.0)
                    out << QStringLiteral("%1 taşıyor: %2").arg(p.objectName, l.text);
            }
            if (squeezed(lines) != squeezed(p.text))
                out << QStringLiteral("%1 kesik: %2 / %3").arg(p.objectName, lines, p.text);
        }
    return out;
}

// All texts the report prints, one after the other.
inline QString printedTexts(const PreparedReport& report) {
    QString out;
    for (const PreparedPage& page : report.pages)
        for (const ReportPrimitive& p : page.primitives)
            if (p.kind == ReportPrimitive::Kind::Text)
                out += p.text + QLatin1Char('\n');
    return out;
}

// The text pdftotext reads from `pdf` without white space; empty when it is not installed.
inline QString pdfText(const QString& pdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return squeezed(QString::fromUtf8(p.readAllStandardOutput()));
}

// The long values the report prints that the PDF's text lacks.
inline QStringList missingInPdf(const PreparedReport& report, const QString& pdfTextSqueezed) {
    const QString printed = printedTexts(report);
    QStringList out;
    for (const QString& v : {ad(), soyad(), examCode(), examName(), lesson(), answers(), ruler()})
        if (printed.contains(v) && !pdfTextSqueezed.contains(squeezed(v)))
            out << v;
    return out;
}

} // namespace longestvalues
