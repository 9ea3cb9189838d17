/*
 * Shows one result's kept sheet pictures in a scrollable, zoomable view, with a chooser when there
 * is more than one. The operator can print the current picture or save its JPEG bytes. showPicture
 * decodes the chosen picture into m_image and sets the caption. setZoom clamps the scale and
 * updateView rescales m_image into the label. save and printTo both work on the picture at
 * m_index.
 */
#include "SheetPictureDialog.h"

#include "DialogService.h"
#include "OutputFile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// Zoom stays between a quarter and six times. Each step multiplies or divides by 1.25, so two
// steps in from 1.0 give 1.5625.
constexpr double kSmallestZoom = 0.25;
constexpr double kLargestZoom = 6.0;
constexpr double kZoomStep = 1.25;
} // namespace

SheetPictureDialog::SheetPictureDialog(const QString& title,
                                       const QList<SheetPictureStore::Picture>& pictures,
                                       QWidget* parent)
    : QDialog(parent), m_title(title), m_pictures(pictures) {
    setObjectName(QStringLiteral("SheetPictureDialog"));
    setWindowTitle(QStringLiteral("Formu Göster"));
    auto* layout = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblFormBaslik"));
    m_caption->setWordWrap(true);
    m_caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_caption);

    auto* tools = new QHBoxLayout;
    m_half = new QComboBox(this);
    m_half->setObjectName(QStringLiteral("cbOturum"));
    for (const SheetPictureStore::Picture& p : m_pictures)
        m_half->addItem(QStringLiteral("%1. Oturum").arg(p.half));
    // Hidden for a single picture, since there is nothing to choose.
    m_half->setVisible(m_pictures.size() > 1);
    connect(m_half, &QComboBox::currentIndexChanged, this, [this](int i) { showPicture(i); });
    tools->addWidget(m_half);
    // With autoDefault off, pressing Enter in the dialog does not press one of these buttons.
    auto button = [this, tools](const QString& text, const QString& name, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    button(QStringLiteral("Uzaklaştır"), QStringLiteral("btnUzaklastir"), [this] { zoomOut(); });
    m_zoomText = new QLabel(this);
    m_zoomText->setObjectName(QStringLiteral("lblYakinlik"));
    m_zoomText->setMinimumWidth(48);
    m_zoomText->setAlignment(Qt::AlignCenter);
    tools->addWidget(m_zoomText);
    button(QStringLiteral("Yakınlaştır"), QStringLiteral("btnYakinlastir"), [this] { zoomIn(); });
    button(QStringLiteral("%100"), QStringLiteral("btnGercekBoyut"), [this] { setZoom(1.0); });
    button(QStringLiteral("Sığdır"), QStringLiteral("btnSigdir"), [this] { fitToWindow(); });
    tools->addStretch(1);
    button(QStringLiteral("Yazdır"), QStringLiteral("btnYazdir"), [this] { print(); });
    button(QStringLiteral("Kaydet"), QStringLiteral("btnKaydet"), [this] { save(); });
    button(QStringLiteral("Kapat"), QStringLiteral("btnKapat"), [this] { close(); });
    layout->addLayout(tools);

    // No parent here; setWidget below makes the scroll area own it.
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("imgForm"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(m_scroll, 1);
    resize(900, 720);
    // With no pictures showPicture returns at once, leaving the view empty and the zoom label
    // blank.
    showPicture(0);
}

QString SheetPictureDialog::caption() const {
    return m_caption->text();
}

void SheetPictureDialog::showPicture(int index) {
    if (m_pictures.isEmpty())
        return;
    // Out-of-range indices are clamped; for example, 5 with two pictures shows the second.
    m_index = std::clamp(index, 0, int(m_pictures.size()) - 1);
    const SheetPictureStore::Picture& p = m_pictures.at(m_index);
    // A JPEG that fails to decode leaves m_image null, and updateView then shows a text instead.
    m_image = QImage::fromData(p.jpeg, "JPG");
    QString text = m_title;
    if (p.readAt.isValid())
        text += QStringLiteral("\nOkuma zamanı: ") +
                p.readAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    m_caption->setText(text);
    // Set only when it differs, because setting it emits currentIndexChanged and calls back into
    // this method.
    if (m_half->currentIndex() != m_index)
        m_half->setCurrentIndex(m_index);
    updateView();
}

void SheetPictureDialog::setZoom(double zoom) {
    // For example, zooming in from 5.0 asks for 6.25 and stops at 6.0.
    m_zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
    updateView();
}

void SheetPictureDialog::zoomIn() {
    setZoom(m_zoom * kZoomStep);
}

void SheetPictureDialog::zoomOut() {
    setZoom(m_zoom / kZoomStep);
}

void SheetPictureDialog::fitToWindow() {
    if (m_image.isNull())
        return;
    // Takes the smaller ratio so the whole image fits the visible viewport. For example, a 800×600
    // room and a 1600×2400 image give min(0.5, 0.25) = 0.25.
    const QSize room = m_scroll->viewport()->size();
    setZoom(
        std::min(double(room.width()) / m_image.width(), double(room.height()) / m_image.height()));
}

void SheetPictureDialog::updateView() {
    // Shows the rounded percent; for example, 1.5625 reads "%156".
    m_zoomText->setText(QStringLiteral("%%1").arg(std::lround(m_zoom * 100)));
    if (m_image.isNull()) {
        m_view->setText(QStringLiteral("Resim okunamadı."));
        m_view->adjustSize();
        return;
    }
    // Each side is at least one pixel, so a tiny zoom never asks for an empty image.
    const QSize size(std::max(1, int(std::lround(m_image.width() * m_zoom))),
                     std::max(1, int(std::lround(m_image.height() * m_zoom))));
    // Enlarged without smoothing, so every pixel the camera gave stays a sharp square.
    m_view->setPixmap(QPixmap::fromImage(
        m_image.scaled(size, Qt::IgnoreAspectRatio,
                       m_zoom >= 1.0 ? Qt::FastTransformation : Qt::SmoothTransformation)));
    // The label is resized to the scaled size so the scroll area's bars cover the whole image.
    m_view->resize(size);
}

// Saves the stored JPEG bytes rather than re-encoding m_image. Returns false on no pictures, a
// cancel or a failure, and only a failure shows an error.
bool SheetPictureDialog::save() {
    if (m_pictures.isEmpty())
        return false;
    const QString name = DialogService::instance().saveFileName(
        this, QStringLiteral("Formu Kaydet"), QString(), QStringLiteral("JPEG Resmi (*.jpg)"),
        QStringLiteral("jpg"));
    if (name.isEmpty())
        return false;
    // Written whole or not at all: an earlier file at that name stays if anything fails.
    OutputFile file(name);
    QString error;
    bool written = file.begin(&error);
    if (written) {
        file.writeAll(m_pictures.at(m_index).jpeg); // a short write is reported by finish()
        written = file.finish(&error);
    }
    if (!written) {
        DialogService::instance().error(this, windowTitle(), error);
        return false;
    }
    return true;
}

// Draws the caption at the top in 10 pt, then scales the image to fit below it with its aspect
// ratio kept and a 20-unit gap. For example, a 1000×1400 image in a 4000×5000 room becomes
// 3571×5000.
void SheetPictureDialog::printTo(QPrinter& printer) const {
    QPainter painter(&printer);
    // An inactive painter means the printer could not be started, so nothing is drawn.
    if (!painter.isActive())
        return;
    const QRect page = painter.viewport();
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    // Measured with the same flags as the drawText below, so the image starts just under the
    // wrapped caption.
    const QRect textRect = painter.boundingRect(page, Qt::TextWordWrap, m_caption->text());
    painter.drawText(page, Qt::TextWordWrap, m_caption->text());
    if (m_image.isNull())
        return;
    const QRect room = page.adjusted(0, textRect.height() + 20, 0, 0);
    const QSize fitted = m_image.size().scaled(room.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(room.topLeft(), fitted), m_image);
}

void SheetPictureDialog::print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // Prints only when the operator accepts the print dialog.
    if (dialog.exec() == QDialog::Accepted)
        printTo(printer);
}
