#pragma once

#include <QComboBox>
#include <QStringList>

class QCompleter;
class QStandardItemModel;

// A lookup box: an editable box over rows of a table whose first column is the value it
// returns, the other columns shown beside it in the list. Typing drops a list of the rows
// that match down at once; the clear button empties it.
class KttLookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit KttLookupBox(int columns, QWidget* parent = nullptr);

    // Replaces the rows, keeping the typed text.
    void setRows(const QList<QStringList>& rows);
    int rowCount() const;
    QString value() const { return currentText().trimmed(); }
    void setValue(const QString& value);

    QCompleter* typingCompleter() const { return m_completer; }
    // Opens the list of every row (as the arrow does).
    void dropDown() { showPopup(); }

    void hidePopup() override;

signals:
    // A row was picked from either list; its value.
    void chosen(const QString& value);
    // The list was closed, picked or not (also after a pick from the typing list).
    void closedUp();

private:
    QStandardItemModel* m_model;
    QCompleter* m_completer;
};
