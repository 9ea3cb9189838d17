/*
 * Provides blank sheets rasterised by a second path. The renderer writes an empty sheet to PDF,
 * pdftoppm turns it into a 300 dpi PNG, and the first page slot's paper is cut out. Each result is
 * kept as a PNG per sheet and variant in a fixed temporary folder, reused by later runs, and in a
 * process-wide map keyed by sheet and variant. Any failing step returns an empty Mat.
 */
#include "PrintedSheetCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <opencv2/imgcodecs.hpp>

namespace {

QString cacheFolder() {
    // A PNG already in this folder is used as it stands; nothing checks it against the current
    // drawing.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("pelmora-printed-sheets-v1"));
}

} // namespace

bool PrintedSheetCache::available() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

cv::Mat PrintedSheetCache::paper(SheetRenderer::Sheet sheet) {
    return paper(SheetRenderer(sheet), QString());
}

cv::Mat PrintedSheetCache::paper(const SheetRenderer& renderer, const QString& variant) {
    const SheetRenderer::Sheet sheet = renderer.sheet();
    // Keyed only by sheet and variant, so two renderers with the same pair get whichever image was
    // made first.
    static std::map<std::pair<SheetRenderer::Sheet, QString>, cv::Mat> memory;
    auto found = memory.find({sheet, variant});
    if (found != memory.end())
        return found->second;

    const QString folder = cacheFolder();
    QDir().mkpath(folder);
    const QString png = QDir(folder).filePath(
        SheetRenderer::sheetName(sheet) +
        (variant.isEmpty() ? QString() : QLatin1Char('-') + variant) + QStringLiteral("-300.png"));
    if (!QFileInfo::exists(png)) {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            return {};
        QTemporaryDir work;
        if (!work.isValid())
            return {};
        const QString pdf = work.filePath(QStringLiteral("form.pdf"));
        // A single empty Content yields the blank sheet.
        if (!renderer.writePdf(pdf, {SheetRenderer::Content{}}))
            return {};
        QProcess process;
        process.start(pdftoppm,
                      {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, work.filePath(QStringLiteral("page"))});
        // Waits up to two minutes for the rasteriser; a timeout or a non-zero exit yields an empty
        // result.
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return {};
        // Written beside and renamed, so that a parallel run never reads half a file.
        const QString part = png + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
        if (!QFile::copy(work.filePath(QStringLiteral("page.png")), part) ||
            !QFile::rename(part, png)) {
            QFile::remove(part);
            // If the rename failed because another run has meanwhile written the PNG, that file is
            // used.
            if (!QFileInfo::exists(png))
                return {};
        }
    }
    const cv::Mat page = cv::imread(png.toStdString(), cv::IMREAD_COLOR);
    if (page.empty())
        return {};
    const QPointF slot = SheetRenderer::pageSlots(sheet, false).value(0);
    const QMarginsF margins = renderer.paperMargins();
    const QSizeF size = renderer.paperSize();
    // The paper's top-left corner is the slot minus the margins, scaled by 300/96 pixels per unit,
    // and the cut is clipped to the page.
    const cv::Rect cut =
        cv::Rect(static_cast<int>(std::lround((slot.x() - margins.left()) * kPixelsPerUnit)),
                 static_cast<int>(std::lround((slot.y() - margins.top()) * kPixelsPerUnit)),
                 static_cast<int>(std::lround(size.width() * kPixelsPerUnit)),
                 static_cast<int>(std::lround(size.height() * kPixelsPerUnit))) &
        cv::Rect(0, 0, page.cols, page.rows);
    // Cloned so the cached sheet does not keep the whole page's buffer alive.
    cv::Mat out = page(cut).clone();
    memory[{sheet, variant}] = out;
    return out;
}
