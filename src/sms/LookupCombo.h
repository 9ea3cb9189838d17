#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

class QStandardItemModel;

// A drop-down over rows of a table: the list shows several columns under their titles,
// the box shows one of them. The rows are read again each time the list opens, so a row
// added in another window is offered at once. closedUp() is emitted whenever the list
// closes, chosen or not, always after the chosen row has become the box's value.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    using Loader = std::function<QList<QStringList>()>;

    // titles: the list's columns; shownColumn: the one the box shows.
    LookupCombo(const QStringList& titles, int shownColumn, QWidget* parent = nullptr);

    void setLoader(Loader loader);
    // Reads the rows again, keeping the chosen row when it is still there.
    void reload();

    // Value of a column of the chosen row ("" when none is chosen).
    QString value(int column) const;
    bool hasChoice() const { return currentIndex() >= 0; }
    void clearChoice() { setCurrentIndex(-1); }
    // Chooses the first row whose shown column holds `text` and closes the list, as a
    // click in the list does. False when there is no such row.
    bool choose(const QString& text);

    void showPopup() override;
    void hidePopup() override;

signals:
    void closedUp();

private:
    QStandardItemModel* m_model;
    QStringList m_titles;
    int m_shown;
    Loader m_loader;
    QList<QStringList> m_rows;
    bool m_closePending = false;
    bool m_popupOpen = false;
};
