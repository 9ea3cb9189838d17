/*
 * Keeps at most one note label per top-level window, found again by its object name among the
 * window's direct children, and places it next to a field. show() creates the label on first use,
 * fits it to the text, positions it in window coordinates and restarts a single-shot timer that
 * hides it; hide() and label() only look the label up and never create one.
 */
#include "FieldNotice.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>

namespace {

const char* const kNoticeName = "fieldNotice";

// With create false this returns nullptr for a window that has never shown a note. With create
// true it builds a label that takes neither mouse nor focus and is drawn in the palette's tooltip
// colours.
QLabel* noticeOf(QWidget* window, bool create) {
    auto* label =
        window->findChild<QLabel*>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly);
    if (label || !create)
        return label;
    label = new QLabel(window);
    label->setObjectName(QLatin1String(kNoticeName));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    label->setWordWrap(true);
    label->setMargin(3);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    label->setPalette(p);
    label->setFrameShape(QFrame::Box);
    // The timer is a child of the label, so show() can find it by name and it is deleted along
    // with the label.
    auto* timer = new QTimer(label);
    timer->setObjectName(QStringLiteral("fieldNoticeTimer"));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
    return label;
}

} // namespace

void FieldNotice::show(QWidget* field, const QString& text) {
    if (!field)
        return;
    QWidget* window = field->window();
    QLabel* label = noticeOf(window, true);
    label->setText(text);
    // The one-line text width plus 12 for margin and frame, capped at 320. For example, an advance
    // of 100 gives 112, and an advance of 400 gives 320 with the text wrapping; adjustSize() then
    // sets the height for that width.
    const int width = qMin(label->fontMetrics().horizontalAdvance(text) + 12, 320);
    label->setFixedWidth(width);
    label->adjustSize();
    const QRect f(field->mapTo(window, QPoint(0, 0)), field->size());
    // The first choice is 6 pixels right of the field, centred on its height.
    QPoint at(f.right() + 6, f.top() + (f.height() - label->height()) / 2);
    // Example: in a window 500 wide, with the field's right edge at 400 and a label 150 wide, 406
    // + 150 > 500, so the note goes above the field with x clamped into 0..350.
    if (at.x() + label->width() > window->width()) // no room beside: above the field
        at = QPoint(qMax(0, qMin(f.left(), window->width() - label->width())),
                    f.top() - label->height() - 2);
    // Above the field would start outside the window, so the note goes 2 pixels below the field
    // instead.
    if (at.y() < 0)
        at.setY(f.bottom() + 2);
    label->move(at);
    label->raise();
    label->show();
    // start() restarts a timer that is already running, so each new text is shown for the full
    // kShownMs.
    label->findChild<QTimer*>(QStringLiteral("fieldNoticeTimer"))->start(kShownMs);
}

void FieldNotice::hide(QWidget* field) {
    if (!field)
        return;
    if (QLabel* label = noticeOf(field->window(), false))
        label->hide();
}

QLabel* FieldNotice::label(QWidget* field) {
    return field ? noticeOf(field->window(), false) : nullptr;
}
