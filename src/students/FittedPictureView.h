#pragma once

#include "PictureView.h"

#include <QPixmap>

// The read-only photo beside the register's list: the student's picture scaled to fill
// its box in either direction, proportions kept, so a small passport photo is not lost
// in the middle of the box.
class FittedPictureView : public PictureView {
    Q_OBJECT
public:
    explicit FittedPictureView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray m_decodedFrom;
    QPixmap m_picture;
};
