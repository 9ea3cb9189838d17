#pragma once

#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWidget>

// What an operator must see at once on a reading window: the window fits a 1366 x 768 screen
// with a taskbar, each named part is shown whole inside it, no two of them overlap, and every
// column of the results grid `gridSonuc` is in view without a scroll bar. Returns the first
// thing wrong, or an empty text.
inline QString readingWindowLayoutProblem(const QWidget* window, const QStringList& names) {
    if (window->width() > 1366 || window->height() > 768 - 40)
        return QStringLiteral("window %1 x %2 does not fit 1366 x 728")
            .arg(window->width())
            .arg(window->height());
    QList<QRect> rects;
    for (const QString& name : names) {
        const auto* w = window->findChild<QWidget*>(name);
        if (!w || !w->isVisible())
            return name + QStringLiteral(" is not shown");
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(r))
            return name + QStringLiteral(" leaves the window");
        for (int i = 0; i < rects.size(); ++i)
            if (rects[i].intersects(r))
                return names[i] + QStringLiteral(" / ") + name + QStringLiteral(" overlap");
        rects << r;
    }
    const auto* grid = window->findChild<QTableView*>(QStringLiteral("gridSonuc"));
    if (!grid)
        return QStringLiteral("gridSonuc is missing");
    const int last = grid->model()->columnCount() - 1;
    if (grid->columnViewportPosition(last) + grid->columnWidth(last) > grid->viewport()->width())
        return QStringLiteral("the last column of gridSonuc is out of view");
    if (grid->horizontalScrollBar()->isVisible())
        return QStringLiteral("gridSonuc scrolls sideways");
    return {};
}
