#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <functional>

class QByteArray;
class QComboBox;
class QLabel;
class QTableView;
class TableModel;

// The pieces every reading window builds the same way around its scan session: fixed-pitch
// strings under a ruler, counter labels, selectors and labels that keep their width whatever
// a name's length, the results grid, the student photo, and the texts that explain a refused
// or re-scored sheet.
class ReadingWindowKit {
public:
    // A fixed-pitch font, so each answer character sits under its question number.
    static QFont fixedFont(int pointSize, bool bold = true);
    // A framed, bold, centred value ("0" at first) with an object name for the tests.
    static QLabel* valueLabel(const QString& name, int minimumWidth, int extraPoints = 0);
    // "\r" of the program's captions is a line break on a button.
    static QString caption(const char* text);

    // A selector whose width is set by `chars` characters, not by its longest entry, so a long
    // exam name never moves the window's layout; its open list is still wide enough to read.
    static void steadySelector(QComboBox* box, int chars);
    // Focuses a selector and opens its list, once the event that led here is over (the
    // popup of the previous selector closing, a message box): the next choice is one click.
    static void openList(QComboBox* box);
    // A net, percentage or score as shown: the Turkish comma, `decimals` places, no grouping
    // ("-0,50", "1756,000"). Stored values keep their own form.
    static QString decimalText(double value, int decimals = 2);
    // A label whose text may be long (a name, a message): it never widens its column.
    static void steadyLabel(QLabel* label);

    // The results grid of a reading window: one row selected at a time, not editable, compact
    // rows, the given column widths kept (a model reset would give every column the default
    // width again), the last column stretched.
    static void setupResultGrid(QTableView* grid, TableModel* model, const QList<int>& widths);
    // Calls `show` when the operator picks a row: a click, or the arrow keys in the grid.
    // Rows moved by the program (a stored sheet, a loop) do not call it.
    static void followChosenRow(QTableView* grid, std::function<void()> show);

    // The student's photo (a JPEG image), or an empty frame.
    static void showPhoto(QLabel* photo, const QByteArray& jpeg);

    // A sheet marked with a booklet that has no key and scored with another booklet's key:
    // "D kitapçığının cevap anahtarı yok; A kitapçığı ile değerlendirildi." Empty when the
    // read booklet was used, or when none was read (blank or double-marked, then decided from
    // the answers).
    static QString bookletNote(const QString& readBooklet, const QString& usedBooklet);
    // "12 sonuç yeniden değerlendirildi." after a loop over the results.
    static QString reScoredText(int count, bool again);
};
