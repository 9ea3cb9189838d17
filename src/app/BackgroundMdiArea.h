#pragma once

#include <QMdiArea>
#include <QPixmap>

// The MDI area of the main window with its background picture stretched over the whole
// area; child windows cover it.
class BackgroundMdiArea : public QMdiArea {
    Q_OBJECT
public:
    explicit BackgroundMdiArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_scaled;
};
