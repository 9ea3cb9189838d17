#pragma once

#include <QWidget>

// The reading window's status lamp: green while lit, red while dark.
class StatusLamp : public QWidget {
    Q_OBJECT
public:
    explicit StatusLamp(QWidget* parent = nullptr);
    bool isLit() const { return m_lit; }
    void setLit(bool lit);
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lit = false;
};
