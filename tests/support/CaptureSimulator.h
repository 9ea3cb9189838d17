#pragma once

#include "DecodedSheet.h"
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
    };

    explicit CaptureSimulator(std::uint32_t seed);

    // A randomly filled sheet of this kind with its expected decoding (no picture yet).
    Sample fill(SheetRenderer::Sheet sheet, const Filling& filling);
    Sample fill(SheetRenderer::Sheet sheet) { return fill(sheet, Filling{}); }
    // Photographs sample.content into sample.frame.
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

    std::mt19937 m_rng;
};
