#pragma once

#include <QChar>
#include <QString>
#include <opencv2/core.hpp>
#include <vector>

// Samples 9 x 9 squares of the unpainted work image and decodes rows and columns of
// bubbles. Every examined pixel is painted on the view (red when dark, yellow when light);
// counts always come from the work image, so painting never changes a later count.
class MarkReader {
public:
    // `work`: 8-bit BGR sheet; `view`: same size BGR image to paint on, or nullptr;
    // `natural`: an 8-bit gray picture of the same size that darkness() measures instead of
    // the red channel of `work` (the sheet before its solid marks were grown), or nullptr.
    MarkReader(const cv::Mat& work, cv::Mat* view, const cv::Mat* natural = nullptr);

    // Dark pixels (red channel below 128) of the square (x-4, y-4) .. (x+4, y+4); pixels
    // outside the image count as light and are not painted. 0..81.
    int darkCount(int x, int y);

    // Mean darkness (255 minus the red channel, or minus the natural picture when given) of the
    // disc of `radius` pixels around (x, y),
    // 0..255. Unlike the count it does not saturate: a light or small mark, a faint erasure
    // and a firm mark all give different values. Pixels outside the image count as white.
    double darkness(int x, int y, double radius) const;
    // The largest darkness() of the discs centred at (x + i * step, y + j * step) for i, j in
    // -1, 0, 1: where a pencil mark lies in a bubble that the grid may miss by a pixel. The
    // same value as nine calls of darkness(), from one pass over the neighbourhood.
    double darkestNearby(int x, int y, double radius, int step) const;

    // Share (0..1) of the disc of `radius` pixels around (x, y) whose darkness (as darkness()
    // measures it) is at least `threshold`: how much of a bubble's inside a mark covers,
    // wherever in the bubble it lies. Pixels outside the image count as white.
    // `meanDarkness` (optional) receives the mean darkness of those pixels (0 when none).
    double darkShare(double x, double y, double radius, double threshold,
                     double* meanDarkness = nullptr) const;
    // The pixels of that disc as dark as `threshold`: their share of the disc, their mean
    // darkness and their mean position against (x, y) (a printed ring, even all round, leaves
    // it at the middle; a mark beside the ring pulls it towards itself).
    struct DarkSpot {
        double share = 0;
        double meanDarkness = 0;
        cv::Point2d offset;
    };
    DarkSpot darkSpot(double x, double y, double radius, double threshold) const;

    // Row r (r < count) at y = ys[r] over the bubbles x = xs[0 .. alphabet.size()-1].
    QString readRows(const std::vector<int>& xs, const std::vector<int>& ys,
                     const QString& alphabet, int minimum, int difference, int count);
    // Column c (c < count) at x = xs[c] over the bubbles y = ys[0 .. alphabet.size()-1].
    QString readColumns(const std::vector<int>& xs, const std::vector<int>& ys,
                        const QString& alphabet, int minimum, int difference, int count);

    // The choice rule over the counts of one row or column, in alphabet order: a bubble is
    // filled when its count is above `minimum`; every filled bubble in turn overwrites the
    // outcome by its comparison with the bubble chosen so far. " " when none is filled.
    static QChar choose(const std::vector<int>& counts, const QString& alphabet, int minimum,
                        int difference);

    // Student number text to its whole number: trimmed, then a whole decimal number or 0.
    static int studentNumber(const QString& digits);

    // Every count taken so far, in sampling order (used by the confidence gate).
    const std::vector<int>& counts() const { return m_counts; }

    // Confidence gate: counts rows and columns in which two bubbles are both clearly filled
    // (at least `clearFilled`) and closer than `margin`, yet the choice rule named one of
    // them. At webcam resolution that is how a double mark looks when one of the two marks
    // sits a pixel off the sampling square.
    void watchNearDoubles(int clearFilled, int margin) {
        m_clearFilled = clearFilled;
        m_margin = margin;
    }
    int nearDoubles() const { return m_nearDoubles; }

private:
    const cv::Mat& m_work;
    cv::Mat* m_view;
    // What darkness() reads: `natural` when given, else `work` (its red channel).
    const cv::Mat& m_measured;
    void checkNearDouble(const std::vector<int>& counts, const QString& alphabet, QChar choice);

    std::vector<int> m_counts;
    int m_clearFilled = 0;
    int m_margin = 0;
    int m_nearDoubles = 0;
};
