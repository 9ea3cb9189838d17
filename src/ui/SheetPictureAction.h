#pragma once

#include "SheetPictureStore.h"

#include <QString>
#include <functional>
#include <optional>

class QAbstractItemView;
class QAction;
class QWidget;
class Table;
class TDM;

// "Formu Göster" on a grid of results: opens the kept picture of the chosen row's sheet in a
// SheetPictureDialog, or says that the result has none (read before pictures were kept, or
// with the switch off).
class SheetPictureAction {
public:
    // The chosen result as the dialog needs it.
    struct Row {
        SheetPictureStore::Key key;
        QString title; // student, exam and score
    };
    using RowSource = std::function<std::optional<Row>()>;

    static QString text() { return QStringLiteral("Formu Göster"); }
    // "Bu sonucun form resmi yok."
    static QString noPictureText();
    // Said when the grid has no chosen result (an empty list).
    static QString noRowText();

    // Adds the action to `view`'s context menu (and Ctrl+F while the view has the focus).
    static QAction* attach(QAbstractItemView* view, TDM& dm, RowSource chosen);
    // The current record of a result table of `family` ("KTT", "YGS", "YKS"), when it has one.
    static RowSource currentResult(Table* results, const QString& family);
    // What a row of `family` shows above its picture, read through `field`.
    static QString titleOf(const QString& family,
                           const std::function<QVariant(const QString&)>& field);

    // Opens the dialog for `row` (not modal; it frees itself when closed).
    static void show(QWidget* parent, TDM& dm, const Row& row);
};
