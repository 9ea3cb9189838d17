#pragma once

#include "DecodedSheet.h"
#include "PencilFiller.h"
#include "PencilMark.h"
#include "SheetRenderer.h"

#include <QString>
#include <cstdint>
#include <opencv2/core.hpp>
#include <random>

// Makes webcam pictures of filled answer sheets for the reader's tests: a sheet drawn by
// SheetRenderer with known pencil marks (grey, a little off-centre, some blanks, some double
// marks), laid on a desk and degraded as a cheap camera sees it. Everything is drawn from the
// seed, so a failing picture can be made again.
class CaptureSimulator {
public:
    // How the camera sees the sheet.
    struct Conditions {
        QString name;
        int width = 640;
        int height = 480;
        double maxRotation = 2.0; // degrees, uniform in +-
        double perspective = 0.0; // corner displacement, share of the sheet's size
        double bend = 0.0;        // paper bowing, largest displacement as a share of its size
        double fill = 0.9;        // the sheet's extent / the frame's, the larger side
        double blur = 0.4;        // Gaussian sigma in pixels
        double noise = 2.0;       // sensor noise, sigma in grey levels
        double unevenLight = 0.1; // darkening from one side to the other, 0..1
        int jpegQuality = 90;     // 0: no JPEG round trip
        // Sheets filled with pencil-like marks (PencilFiller) and a camera whose blur, tone
        // curve and colour cast vary from picture to picture; blur is then given for a
        // 640-pixel-wide picture and grows with the square root of the width.
        bool pencil = false;

        // What a school brings instead of our own print:
        // - the print inside the frame scaled by 1 +- copyScale (across and down drawn apart)
        //   and shifted by up to copyShift units (a photocopy, another printer's scaling);
        double copyScale = 0.0;
        double copyShift = 0.0;
        // - the bubbles where a print shop puts them (half the sheets each reading of the
        //   printed dimensions, see PrintShopPlacement);
        bool printShop = false;
        // - a photocopy's look: darker, thicker print, toner speckle, a grey cast, softer;
        bool copyLook = false;
        // - hurried pencil work (PencilFiller::Options::hurriedShare).
        double hurriedShare = 0.0;
    };

    // How the sheet itself was drawn before the camera saw it.
    enum class Drawing {
        Renderer, // SheetRenderer's raster at the camera's scale
        Printed,  // the PDF page through pdftoppm at 300 dpi, scaled down with OpenCV
    };

    // How the student filled the sheet.
    struct Filling {
        double blankShare = 0.1;   // answers left blank
        double doubleShare = 0.04; // answers marked twice
        int minGrey = 35;          // pencil darkness range
        int maxGrey = 95;
        double maxOffset = 0.1; // mark centre off the bubble centre, in bubble diameters
        bool precoded = false;  // KTT: the number printed by the office instead of marked
    };

    struct Sample {
        SheetRenderer::Sheet sheet = SheetRenderer::Sheet::Ktt25;
        SheetRenderer::Content content;
        DecodedSheet expected; // what a correct reader returns (number, booklet, mark, answers)
        cv::Mat frame;         // 8-bit BGR camera picture
        Drawing drawing = Drawing::Renderer;
        // Pencil work drawn over the sheet (content.marks then lists only what was meant and
        // is not drawn by the renderer).
        QList<PencilMark> pencil;
        QList<PencilFiller::QuestionVariety> varieties;
        // How the print was placed (set by capture()): 0 the layout, 1 a print shop reading
        // the dimensions as box corners, 2 as centres; and the print's scale and shift inside
        // the frame (units).
        int printShop = 0;
        double copySx = 1.0;
        double copySy = 1.0;
        double copyDx = 0.0;
        double copyDy = 0.0;
        bool copyLook = false;
    };

    explicit CaptureSimulator(std::uint32_t seed);

    // A randomly filled sheet of this kind with its expected decoding (no picture yet).
    Sample fill(SheetRenderer::Sheet sheet, const Filling& filling);
    Sample fill(SheetRenderer::Sheet sheet) { return fill(sheet, Filling{}); }
    // A sheet filled with pencil work, drawn by `drawing` (Printed falls back to the renderer
    // when pdftoppm is missing, and never pre-codes).
    Sample fillPencil(SheetRenderer::Sheet sheet, const PencilFiller::Options& options,
                      Drawing drawing);
    // Photographs sample.content (and its pencil work) into sample.frame.
    void capture(Sample& sample, const Conditions& conditions);
    Sample make(SheetRenderer::Sheet sheet, const Conditions& conditions) {
        Sample s = fill(sheet);
        capture(s, conditions);
        return s;
    }

    // The conditions the tests and the rate tool measure, by name: "nominal-640",
    // "nominal-1280", "rotated", "perspective", "blur", "noise", "light", "jpeg", "harsh-640",
    // "harsh-1280".
    static QStringList conditionNames();
    // Pencil-filled sheets under three camera levels at three sizes: "pencil-nominal-640",
    // "pencil-mild-1280", "pencil-harsh-1920" ... (nominal, mild, harsh x 640, 1280, 1920).
    static QStringList pencilConditionNames();
    // The sheets schools bring, pencil-filled, under the nominal and mild camera at three
    // sizes: "photocopy-nominal-640", "printshop-mild-1280", "copylook-...", "hurried-...".
    static QStringList schoolConditionNames();
    static Conditions conditions(const QString& name);
    // A seed made from a name, the same in every run (qHash is salted per process).
    static std::uint32_t seedOf(const QString& name);

    // The expected decoding of a content (marks and pre-coding) on that sheet.
    static DecodedSheet expectedDecoding(SheetRenderer::Sheet sheet,
                                         const SheetRenderer::Content& content);
    // A decoding matches when kind, number, booklet, mark and answers agree.
    static bool sameReading(const DecodedSheet& a, const DecodedSheet& b);

    enum class Match {
        Same,
        // Differs only where a bubble pair was marked twice, each such place read as one of
        // its two letters: the reader's rule lets the darker mark win when the two counts
        // differ by the double-mark difference or more.
        DoubleResolved,
        Different,
    };
    static Match compare(SheetRenderer::Sheet sheet, const SheetRenderer::Content& content,
                         const DecodedSheet& read);
    static QString describe(const DecodedSheet& d);

private:
    cv::Mat background(int width, int height);
    // The sheet's paper with its print and pencil work at `scale` pixels per unit, 8-bit BGR.
    cv::Mat sheetRaster(const Sample& sample, double scale);
    // The print's scale and shift inside the frame, drawn within the condition's bounds and
    // kept clear of the frame line.
    void drawCopyPlacement(Sample& sample, const Conditions& conditions);
    // A photocopy's look on the paper's raster (before the pencil work).
    void photocopyLook(cv::Mat& raster, double pixelsPerUnit);

    std::mt19937 m_rng;
};
