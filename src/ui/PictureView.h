#pragma once

#include <QByteArray>
#include <QLabel>
#include <QPixmap>

// Shows a picture kept as JPEG bytes, scaled to fit with its proportions. loadFile() and
// clearPicture() are the user's actions and emit userChanged(); setJpeg() only shows.
class PictureView : public QLabel {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    void setJpeg(const QByteArray& jpeg);
    QByteArray jpeg() const { return m_jpeg; }
    bool hasPicture() const { return !m_pixmap.isNull(); }
    // Text shown when there is no picture.
    void setPlaceholder(const QString& text);

    // Loads any picture file, stored as JPEG; false (and nothing changes) when unreadable.
    bool loadFile(const QString& path);
    void clearPicture();

signals:
    void userChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateView();

    QByteArray m_jpeg;
    QPixmap m_pixmap;
    QString m_placeholder;
};
