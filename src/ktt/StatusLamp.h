#pragma once

#include <QWidget>

// The reading window's status lamp: green while lit, red while dark.
class StatusLamp : public QWidget {
    Q_OBJECT
public:
    // What a scan tick saw: a sheet of a known kind, none, or a frame of height zero,
    // which ends the tick without a verdict.
    enum class Frame { Sheet, NoSheet, ZeroHeight };

    explicit StatusLamp(QWidget* parent = nullptr);
    bool isLit() const { return m_lit; }
    void setLit(bool lit);
    // Lit for a sheet, dark for none; a zero-height frame keeps the lamp as it was.
    void showFrame(Frame frame);
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lit = false;
};
