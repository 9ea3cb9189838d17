/*
 * Draws a small round lamp, green when lit and red when dark, and repaints only when setLit
 * actually changes the state; showFrame maps a scan tick onto setLit.
 */
#include "StatusLamp.h"

#include <QPainter>

StatusLamp::StatusLamp(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    setToolTip(QStringLiteral("Okuma Durumu"));
}

void StatusLamp::setLit(bool lit) {
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

void StatusLamp::showFrame(Frame frame) {
    // Returning before setLit leaves the lamp with its last colour.
    if (frame == Frame::ZeroHeight)
        return;
    setLit(frame == Frame::Sheet);
}

void StatusLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = m_lit ? QColor(0, 200, 0) : QColor(200, 0, 0);
    // The gradient centre is shifted 3 px up and left, giving an off-centre highlight.
    QRadialGradient g(rect().center() - QPoint(3, 3), width() / 2.0);
    g.setColorAt(0, c.lighter(170));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawEllipse(rect().adjusted(1, 1, -2, -2));
}
