// Writes one filled sheet for checking the reader by hand: as a PDF page (as printed), a clean
// PNG, or a simulated webcam picture, and prints on stdout the decoding a correct reader gives,
// as one JSON line with omr-read's field names.
//
//   make-sheet-sample --sheet ktt25|ktt100|yks1|yks2|ygs [--seed N] [--precoded]
//                     (--pdf FILE | --png FILE [--dpi D] | --camera FILE [--condition NAME])

#include "CaptureSimulator.h"
#include "FrameSource.h"
#include "SheetRenderer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <opencv2/imgcodecs.hpp>

// Exits with 2 on a usage error, 1 when the output cannot be written, and 0 after printing the
// expected reading.
int main(int argc, char** argv) {
    // The platform must be chosen before QGuiApplication is built. The GUI application is there
    // because the sheet is painted with Qt.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("sheet"), QStringLiteral("Sheet kind."),
                      QStringLiteral("KIND"), QStringLiteral("ktt100")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed."), QStringLiteral("N"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("precoded"), QStringLiteral("Print the number (KTT).")});
    parser.addOption({QStringLiteral("pdf"), QStringLiteral("PDF page."), QStringLiteral("FILE")});
    parser.addOption(
        {QStringLiteral("png"), QStringLiteral("Clean picture."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("dpi"), QStringLiteral("Resolution of --png."),
                      QStringLiteral("D"), QStringLiteral("150")});
    parser.addOption(
        {QStringLiteral("camera"), QStringLiteral("Webcam picture."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("condition"), QStringLiteral("Webcam condition."),
                      QStringLiteral("NAME"), QStringLiteral("nominal-1280")});
    parser.process(app);

    using Sheet = SheetRenderer::Sheet;
    // The sheet kind is matched against each sheet's own name, so the accepted words are whatever
    // SheetRenderer::sheetName returns.
    const QString kind = parser.value(QStringLiteral("sheet"));
    Sheet sheet = Sheet::Ktt100;
    bool known = false;
    for (Sheet s : {Sheet::Ktt25, Sheet::Ktt100, Sheet::YksPart1, Sheet::YksPart2, Sheet::Ygs})
        if (SheetRenderer::sheetName(s) == kind) {
            sheet = s;
            known = true;
        }
    if (!known) {
        std::fprintf(stderr, "unknown sheet kind: %s\n", qPrintable(kind));
        return 2;
    }

    // A seed that is not a number makes toUInt give 0, so such a run is still repeatable.
    CaptureSimulator simulator(parser.value(QStringLiteral("seed")).toUInt());
    CaptureSimulator::Filling filling;
    filling.precoded = parser.isSet(QStringLiteral("precoded"));
    // The sample carries both the drawn content and the decoding a correct reader should give. The
    // same seed and sheet give the same pair.
    CaptureSimulator::Sample sample = simulator.fill(sheet, filling);

    bool written = false;
    // If several outputs are given, only one is written: --pdf first, then --png, then --camera.
    if (parser.isSet(QStringLiteral("pdf")))
        written =
            SheetRenderer::writePdf(parser.value(QStringLiteral("pdf")), sheet, {sample.content});
    else if (parser.isSet(QStringLiteral("png")))
        written = SheetRenderer(sheet)
                      .render(parser.value(QStringLiteral("dpi")).toDouble() / 96.0, sample.content)
                      .save(parser.value(QStringLiteral("png")));
    else if (parser.isSet(QStringLiteral("camera"))) {
        // Simulates the webcam conditions on the sample, which fills sample.frame before it is
        // saved with OpenCV.
        simulator.capture(sample,
                          CaptureSimulator::conditions(parser.value(QStringLiteral("condition"))));
        // cv::imwrite reports failure by returning false, which leads to exit code 1.
        written = cv::imwrite(parser.value(QStringLiteral("camera")).toStdString(), sample.frame);
    } else {
        std::fprintf(stderr, "give --pdf, --png or --camera\n");
        return 2;
    }
    if (!written) {
        std::fprintf(stderr, "could not write the file\n");
        return 1;
    }

    // The JSON is printed only after the file was written, as one compact line, so a caller can
    // read it with a single line read.
    const DecodedSheet& d = sample.expected;
    QJsonObject json;
    json.insert(QStringLiteral("sheet"), sheetKindName(d.kind));
    json.insert(QStringLiteral("number"), d.number);
    json.insert(QStringLiteral("booklet"), d.booklet);
    json.insert(QStringLiteral("mark"), d.mark);
    json.insert(QStringLiteral("answers"), QJsonArray::fromStringList(d.answers));
    std::printf("%s\n", QJsonDocument(json).toJson(QJsonDocument::Compact).constData());
    return 0;
}
