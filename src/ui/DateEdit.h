#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// The program's date box. Typed dates are understood in the usual forms ("13.12.2026",
// "13122026", "13/12/2026", see DateText) and shown as dd.MM.yyyy once the box is left;
// the calendar button opens a Turkish calendar (Monday first) at the box's date, or at
// today when the box is empty. An empty box is a date left unset; Delete empties it.
// Text that is no date is never taken for an empty date: the box says so when it is left,
// and check() refuses it (with the same message) so that a window never saves it.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when the box is empty or holds no date.
    QDate date() const;
    // An invalid date empties the box.
    void setDate(const QDate& date);
    void clearDate() { setDate(QDate()); }
    bool isEmpty() const;
    // Empty, or a date.
    bool hasValidDate() const;
    static QString displayFormat() { return QStringLiteral("dd.MM.yyyy"); }

    // True when the box is empty or holds a date; otherwise shows why not, puts the focus
    // into the box and returns false.
    bool check();
    static QString notADateMessage(const QString& text);

    // The calendar popup (created on first use) and its opening, for the windows' tests.
    QCalendarWidget* calendar();
    void openCalendar();

signals:
    // The date the box stands for changed: typed and left, picked in the calendar,
    // emptied, or set by the program. Invalid for an empty box.
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void commit();
    void pick(const QDate& date);
    void updateLook();

    QCalendarWidget* m_calendar = nullptr;
    QWidget* m_popup = nullptr;
    QDate m_committed;
    QString m_lastComplaint;
    bool m_complaining = false;
};
