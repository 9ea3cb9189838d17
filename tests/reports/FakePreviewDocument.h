/*
 * Lays out each given page's strings as stacked text lines on an A4 page measured in tenths of a
 * millimetre. It paints them scaled into whatever target rectangle the caller passes, and finds
 * text by a Turkish-folded substring search. paintCalls counts paint requests so tests can tell
 * how often a page was redrawn.
 */
#pragma once

#include "PreviewDocument.h"
#include "TurkishFold.h"

#include <QPainter>
#include <QStringList>
#include <QVector>

// A few A4 pages with lines of text at known places, for the preview window's tests.
class FakePreviewDocument : public PreviewDocument {
public:
    struct Line {
        QString text;
        QRectF box; // tenths of a millimetre
    };

    explicit FakePreviewDocument(const QVector<QStringList>& pages) {
        for (const QStringList& texts : pages) {
            QVector<Line> lines;
            for (int i = 0; i < texts.size(); ++i)
                lines.append({texts[i], QRectF(200, 200 + i * 60, 1200, 50)});
            m_pages.append(lines);
        }
    }

    int pageCount() const override { return int(m_pages.size()); }
    QSizeF pageSize(int) const override { return {2100, 2970}; }
    void paintPage(QPainter& p, int page, const QRectF& target) const override {
        ++paintCalls;
        p.save();
        p.translate(target.topLeft());
        // The scale maps the 2100 x 2970 page onto the target, so the text boxes and the 40-pixel
        // font, both given in page units, shrink or grow with it.
        p.scale(target.width() / 2100, target.height() / 2970);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(40);
        p.setFont(f);
        for (const Line& l : m_pages[page])
            p.drawText(l.box, Qt::AlignLeft | Qt::AlignVCenter, l.text);
        p.restore();
    }
    QList<QRectF> find(int page, const QString& text) const override {
        QList<QRectF> boxes;
        // The query and each line are folded the same way before comparing. Each hit returns the
        // whole line's box, not the matched part.
        const QString wanted = TurkishFold::fold(text);
        for (const Line& l : m_pages[page])
            if (TurkishFold::fold(l.text).contains(wanted))
                boxes.append(l.box);
        return boxes;
    }

    // It is mutable so the const paintPage can still count its calls.
    mutable int paintCalls = 0;

private:
    QVector<QVector<Line>> m_pages;
};
