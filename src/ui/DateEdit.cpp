/*
 * Turns a line edit into a date box: text is parsed by DateText on Return or on leaving the box,
 * shown back as dd.MM.yyyy, and dateChanged is emitted only when the committed date changes. A
 * calendar popup, built on first use, writes a picked date through the same setDate path. Text
 * that is not a date is painted red while typed and warned about once per distinct text.
 */
#include "DateEdit.h"

#include "DateText.h"
#include "DialogService.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {

// A small calendar leaf for the box's button (the style offers none).
QIcon calendarIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x1d, 0x3f, 0x63));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(0x2a, 0x5b, 0x9a));
    // A 4 by 3 grid of day marks below the header band.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.fillRect(3 + col * 3, 7 + row * 2, 2, 1, QColor(0x51, 0x62, 0x7a));
    p.end();
    return QIcon(pixmap);
}

} // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    setToolTip(QStringLiteral("Tarih: 13.12.2026, 13122026 ya da 13/12/2026 biçiminde yazınız; "
                              "Delete tuşu tarihi boşaltır."));
    setMaxLength(20);
    QAction* pickAction = addAction(calendarIcon(), TrailingPosition);
    pickAction->setObjectName(QStringLiteral("TakvimAc"));
    pickAction->setToolTip(QStringLiteral("Takvim"));
    connect(pickAction, &QAction::triggered, this, &DateEdit::openCalendar);
    connect(this, &QLineEdit::returnPressed, this, &DateEdit::commit);
    // The colour follows every keystroke, while the date itself waits for commit.
    connect(this, &QLineEdit::textChanged, this, &DateEdit::updateLook);
    // Wide enough for dd.MM.yyyy beside the calendar button.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
}

QDate DateEdit::date() const {
    return DateText::parse(text());
}

void DateEdit::setDate(const QDate& date) {
    const QString shown = DateText::show(date);
    if (text() != shown)
        setText(shown);
    // Setting a date forgets the last complaint, so a later wrong text is warned about again even
    // if it equals the old one.
    m_lastComplaint.clear();
    // Every invalid date is stored as the default QDate, so emptying the box twice emits
    // dateChanged only once.
    const QDate d = date.isValid() ? date : QDate();
    if (d != m_committed) {
        m_committed = d;
        emit dateChanged(m_committed);
    }
}

bool DateEdit::isEmpty() const {
    return text().trimmed().isEmpty();
}

bool DateEdit::hasValidDate() const {
    return isEmpty() || date().isValid();
}

QString DateEdit::notADateMessage(const QString& text) {
    return QStringLiteral("\"%1\" bir tarih olarak anlaşılamadı.\n"
                          "Tarihi gün.ay.yıl biçiminde yazınız (örnek: 13.12.2026) "
                          "ya da kutuyu boşaltınız.")
        .arg(text.trimmed());
}

bool DateEdit::check() {
    if (hasValidDate())
        return true;
    // Both are set before the modal warning: if the box loses focus while it is open, the commit
    // from focusOutEvent returns early instead of warning again.
    m_lastComplaint = text();
    m_complaining = true;
    DialogService::instance().warning(window(), QStringLiteral("Pelmora LİSE"),
                                      notADateMessage(text()));
    m_complaining = false;
    // Focus goes back with the text selected for retyping; m_committed still holds the last good
    // date.
    setFocus();
    selectAll();
    return false;
}

void DateEdit::commit() {
    // Empty text commits an unset date, emitting dateChanged if a date was set before.
    if (isEmpty()) {
        setDate(QDate());
        return;
    }
    const QDate d = date();
    if (d.isValid()) {
        setDate(d); // shows it as dd.MM.yyyy
        return;
    }
    // Said once per text: leaving the box again with the same text does not repeat it.
    if (m_complaining || text() == m_lastComplaint)
        return;
    check();
}

void DateEdit::updateLook() {
    setStyleSheet(hasValidDate() ? QString() : QStringLiteral("color: #b00020;"));
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    // Only a plain Delete empties the box; with a modifier the key goes on to the line edit.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clearDate();
        return;
    }
    // F4 or Alt+Down opens the calendar, as on a drop-down list.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
        (event->key() == Qt::Key_Down && mods == Qt::AltModifier)) {
        openCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The calendar popup takes the focus while it is open; that is no leaving.
    if (m_popup && m_popup->isVisible())
        return;
    commit();
}

QCalendarWidget* DateEdit::calendar() {
    if (!m_calendar) {
        // Parented to the box with Qt::Popup, it floats as its own window, closes on a click
        // outside, and is deleted with the box.
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("TakvimPenceresi"));
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("Takvim"));
        m_calendar->setLocale(locale());
        m_calendar->setFirstDayOfWeek(locale().firstDayOfWeek());
        m_calendar->setGridVisible(true);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(m_calendar);
        // clicked covers the mouse, activated covers Return and double-click; both end in pick.
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pick);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pick);
    }
    return m_calendar;
}

void DateEdit::openCalendar() {
    QCalendarWidget* cal = calendar();
    // Empty or unreadable text opens the calendar at today.
    const QDate shown = date().isValid() ? date() : QDate::currentDate();
    cal->setSelectedDate(shown);
    cal->setCurrentPage(shown.year(), shown.month());
    QTextCharFormat today;
    today.setFontWeight(QFont::Bold);
    // A null date clears all earlier formats, so only the current day is bold even when the popup
    // is reopened on a later day.
    cal->setDateTextFormat(QDate(), QTextCharFormat());
    cal->setDateTextFormat(QDate::currentDate(), today);
    m_popup->adjustSize();
    // Placed just below the box's lower edge.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    cal->setFocus();
}

void DateEdit::pick(const QDate& date) {
    if (m_popup)
        m_popup->hide();
    // The popup is hidden first, and the date goes through setDate like a typed one, so
    // dateChanged fires only if it differs.
    setDate(date);
    setFocus();
}
