#pragma once

#include "SheetPictureStore.h"

#include <QDialog>
#include <QImage>
#include <QList>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;

// The kept picture of a read sheet, for whoever checks a disputed answer: zoomable, with the
// student, the exam, the time of reading and the score above it, and buttons to print it or
// save it as a JPEG file. A YKS result shows the sheet of either session.
class SheetPictureDialog : public QDialog {
    Q_OBJECT
public:
    // `title`: the student, the exam and the score in one line; each picture's time of
    // reading is added to it.
    SheetPictureDialog(const QString& title, const QList<SheetPictureStore::Picture>& pictures,
                       QWidget* parent = nullptr);

    // The line above the picture.
    QString caption() const;
    // 1.0 shows the picture's own pixels.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    int pictureCount() const { return int(m_pictures.size()); }
    void showPicture(int index);
    QImage currentImage() const { return m_image; }

    // Asks for a file name (the dialog service) and writes the picture as kept; false when
    // cancelled or not written.
    bool save();
    // The caption and the picture, fitted on one page.
    void printTo(QPrinter& printer) const;

private:
    void print();
    void updateView();

    QString m_title;
    QList<SheetPictureStore::Picture> m_pictures;
    int m_index = 0;
    QImage m_image;
    double m_zoom = 1.0;
    QLabel* m_caption = nullptr;
    QLabel* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QComboBox* m_half = nullptr;
    QLabel* m_zoomText = nullptr;
};
