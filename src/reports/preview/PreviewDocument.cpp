/*
 * Provides the default behaviour of preview documents: no margins, no saving, and an export that
 * paints each page through the subclass's paintPage. PDF export draws every page into one writer,
 * sizing each page from pageSize converted from tenths of a millimetre to millimetres. Picture
 * export renders every page into its own image file, named by pageFileName. Output goes through
 * OutputFile objects, which are begun before writing and finished only after all the writing has
 * succeeded.
 */
#include "PreviewDocument.h"

#include "OutputFile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>
#include <vector>

namespace {

// Maps the picture kinds to QImageWriter format names; any other kind gives an empty name, which
// exportTo refuses.
QByteArray imageFormat(PreviewExportKind kind) {
    switch (kind) {
    case PreviewExportKind::Png:
        return "png";
    case PreviewExportKind::Jpeg:
        return "jpeg";
    case PreviewExportKind::Tiff:
        return "tiff";
    case PreviewExportKind::Bmp:
        return "bmp";
    default:
        return {};
    }
}

constexpr int kPictureDpi = 150;

} // namespace

PreviewDocument::~PreviewDocument() = default;

QMarginsF PreviewDocument::pageMargins(int) const {
    return {};
}

QString PreviewDocument::pageFileName(const QString& fileName, int page, int pageCount) {
    // A single page keeps the name unchanged; otherwise the page number, counted from 1, goes
    // before the last suffix. "out/rapor.png" as page index 1 of 3 gives "out/rapor-2.png",
    // "a.b.png" gives "a.b-2.png", and "rapor" with no suffix gives "./rapor-2".
    if (pageCount <= 1)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-') +
           QString::number(page + 1) + suffix;
}

QString PreviewDocument::saveTo(const QString&) const {
    return QStringLiteral("Bu önizleme dosyaya kaydedilemez.");
}

QString PreviewDocument::exportTo(PreviewExportKind kind, const QString& fileName) const {
    const int n = pageCount();
    if (kind == PreviewExportKind::Pdf) {
        OutputFile file(fileName);
        QString error;
        if (!file.begin(&error))
            return error;
        QPdfWriter writer(&file);
        // At 600 dpi with zero margins, the target below is the whole page in device pixels, so
        // paintPage scales the page to fill it.
        writer.setResolution(600);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        for (int i = 0; i < n; ++i) {
            // Sizes arrive in tenths of a millimetre, so 2100 × 2970 becomes 210 × 297 mm. The
            // size is set before begin for the first page and before newPage for each later one,
            // so every page gets its own size.
            const QSizeF mm = pageSize(i) / 10.0;
            writer.setPageSize(QPageSize(mm, QPageSize::Millimeter));
            if (i == 0) {
                if (!painter.begin(&writer))
                    return QStringLiteral("%1 dosyası yazılamadı.").arg(fileName);
            } else {
                writer.newPage();
            }
            paintPage(painter, i, QRectF(0, 0, writer.width(), writer.height()));
        }
        // With no pages the painter never began, so an empty report is reported as such instead of
        // being finished as a file.
        if (!painter.isActive())
            return QStringLiteral("Raporda sayfa yok.");
        if (!painter.end())
            return OutputFile::cantWriteText(fileName);
        // The file is finished only after the painter has ended without error.
        return file.finish(&error) ? QString() : error;
    }
    const QByteArray format = imageFormat(kind);
    if (format.isEmpty())
        return QStringLiteral("Bu rapor bu biçimde dışa aktarılamıyor.");
    // Every page is written before any takes its name: a failure leaves the earlier set whole.
    std::vector<std::unique_ptr<OutputFile>> files;
    for (int i = 0; i < n; ++i) {
        // Pixels equal tenths of a millimetre × 150 / 254, so a 2100 × 2970 page becomes about
        // 1240 × 1754 pixels.
        const QSizeF size = pageSize(i) * kPictureDpi / 254.0;
        QImage picture(size.toSize(), QImage::Format_RGB32);
        // The resolution is stored in dots per metre: 150 / 0.0254 is about 5905.
        picture.setDotsPerMeterX(int(kPictureDpi / 0.0254));
        picture.setDotsPerMeterY(int(kPictureDpi / 0.0254));
        picture.fill(Qt::white);
        {
            // The painter is scoped so that it ends before the image is handed to the writer.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            paintPage(painter, i, QRectF(QPointF(0, 0), QSizeF(picture.size())));
        }
        const QString name = pageFileName(fileName, i, n);
        // Each file stays in the vector, begun but not finished, until every page has been
        // written.
        files.push_back(std::make_unique<OutputFile>(name));
        QString error;
        if (!files.back()->begin(&error))
            return error;
        QImageWriter writer(files.back().get(), format);
        if (!writer.write(picture))
            return QStringLiteral("%1 dosyası yazılamadı: %2").arg(name, writer.errorString());
    }
    // The files are finished in page order only after all pages are written; the first finish
    // error is returned.
    for (const auto& file : files) {
        QString error;
        if (!file->finish(&error))
            return error;
    }
    return {};
}
