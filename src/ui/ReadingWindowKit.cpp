/*
 * Static helpers that reading windows call while building their widgets. They set fonts and widget
 * sizing, configure a results grid and re-fit its columns after model changes, pass the operator's
 * row picks to a callback, load a photo, and format status texts and decimals. The functions share
 * no state; the selector and grid helpers connect lambdas to model signals, so their effect lasts
 * as long as those objects do.
 */
#include "ReadingWindowKit.h"

#include "DataSet.h"
#include "ProgramLocale.h"
#include "TableModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QTableView>
#include <QTimer>
#include <algorithm>

QFont ReadingWindowKit::fixedFont(int pointSize, bool bold) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    // The font system takes the first listed family it finds; the monospace hint and fixed pitch
    // are the fallback when none is installed.
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                   QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

QLabel* ReadingWindowKit::valueLabel(const QString& name, int minimumWidth, int extraPoints) {
    auto* l = new QLabel(QStringLiteral("0"));
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(minimumWidth);
    QFont f = l->font();
    f.setBold(true);
    // With extraPoints 0 the label keeps its own size; a 9-point font with extraPoints 3 becomes
    // 12.
    if (extraPoints != 0)
        f.setPointSize(f.pointSize() + extraPoints);
    l->setFont(f);
    return l;
}

QString ReadingWindowKit::caption(const char* text) {
    // Only carriage returns change: "Başla\rOku" becomes two lines, and an existing "\n" stays.
    return QString::fromUtf8(text).replace(u'\r', u'\n');
}

void ReadingWindowKit::steadySelector(QComboBox* box, int chars) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(chars);
    // The open list shows whole names, however narrow the box.
    QAbstractItemView* view = box->view();
    view->setTextElideMode(Qt::ElideNone);
    // Measured again on each insertion: a widest entry of 300 px gives a 340 px list, and anything
    // past 860 px is capped at 900.
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, view, [box, view] {
        int widest = 0;
        for (int i = 0; i < box->count(); ++i)
            widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
        view->setMinimumWidth(std::min(widest + 40, 900));
    });
}

void ReadingWindowKit::steadyLabel(QLabel* label) {
    QSizePolicy p = label->sizePolicy();
    p.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(p);
    // With the Ignored policy the layout may give the label any width whatever its text; the 60 px
    // minimum keeps it visible.
    label->setMinimumWidth(60);
}

void ReadingWindowKit::setupResultGrid(QTableView* grid, TableModel* model,
                                       const QList<int>& widths) {
    grid->setModel(model);
    // The grid works on the model's own selection model, so code holding the model sees and moves
    // the same current row.
    grid->setSelectionModel(model->selectionModel());
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setMinimumSectionSize(24);
    // The stretched last column never gets narrower than the default width: keep that small.
    grid->horizontalHeader()->setDefaultSectionSize(48);
    grid->horizontalHeader()->setStretchLastSection(true);
    // The given widths at least; wider where the listed names and numbers need it, so no
    // "AYŞE …" is cut (a class of 40 fits without a horizontal scroll at 1366×768).
    auto apply = [grid, widths] {
        for (int i = 0; i < widths.size(); ++i)
            grid->setColumnWidth(
                i, std::max(widths.at(i),
                            static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(i)));
    };
    apply();
    // Each of these signals can bring longer text, so the widths are fitted again after every one.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, apply);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, grid, apply);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid, apply);
    QObject::connect(model, &QAbstractItemModel::dataChanged, grid, apply);
}

void ReadingWindowKit::followChosenRow(QTableView* grid, std::function<void()> show) {
    // A click calls show even on the row already current, where currentRowChanged does not fire.
    QObject::connect(grid, &QAbstractItemView::clicked, grid, [show] { show(); });
    // The arrow keys move the current row while the grid has the focus; a sheet stored by a
    // tick moves it too, but then the focus is elsewhere or the tick shows the sheet itself.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [grid, show] {
                         if (grid->hasFocus() && grid->isVisible())
                             show();
                     });
}

void ReadingWindowKit::showPhoto(QLabel* photo, const QByteArray& jpeg) {
    QPixmap pic;
    // An empty array skips decoding; a failed decode also leaves pic null, so both cases clear the
    // label.
    if (!jpeg.isEmpty())
        pic.loadFromData(jpeg);
    if (pic.isNull())
        photo->clear();
    else
        photo->setPixmap(pic.scaled(photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString ReadingWindowKit::bookletNote(const QString& readBooklet, const QString& usedBooklet) {
    const QString read = readBooklet.trimmed();
    // Blank, longer than one character, "*" or the used booklet give no note; " D " read with "A"
    // used trims to "D" and names both.
    if (read.size() != 1 || read == QStringLiteral("*") || read == usedBooklet)
        return {};
    return QStringLiteral("%1 kitapçığının cevap anahtarı yok; %2 kitapçığı ile değerlendirildi.")
        .arg(read, usedBooklet);
}

QString ReadingWindowKit::reScoredText(int count, bool again) {
    return QStringLiteral("%1 sonuç %2değerlendirildi.")
        .arg(count)
        .arg(again ? QStringLiteral("yeniden ") : QString());
}

void ReadingWindowKit::openList(QComboBox* box) {
    box->setFocus();
    // The zero-delay timer runs once the current event is over; an index of 0 or -1 counts as no
    // choice yet, and a one-entry list is not opened.
    QTimer::singleShot(0, box, [box] {
        // Not when a choice was made meanwhile (typed, or picked by a script).
        if (box->isVisible() && box->isEnabled() && box->count() > 1 && box->currentIndex() <= 0)
            box->showPopup();
    });
}

QString ReadingWindowKit::decimalText(double value, int decimals) {
    QLocale turkish = ProgramLocale::locale();
    // Grouping is off, so 1756 with 3 decimals gives "1756,000", not "1.756,000".
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    return turkish.toString(value, 'f', decimals);
}
