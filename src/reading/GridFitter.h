#pragma once

#include "SheetLayout.h"

#include <QString>
#include <map>
#include <opencv2/core.hpp>
#include <vector>

// Places each field's bubble grid where its bubbles really are on the cropped sheet. The
// layout table is where our own printer puts them; a photocopy scales the print by a few per
// cent and shifts it inside the frame, a print shop draws to rounded pitches, and a row then
// lies up to half a pitch off the table. The evidence is the solid marks on the sheet: a
// filled bubble is a blob of the bubble's size, and most marks sit on their bubbles. Each
// field (number block, booklet row, answer block, strip) gets an offset and a scale along
// each axis that put the most marks on its grid lines; a field with too few marks of its own
// follows the field whose grid holds its row or column (the booklet row follows the number
// columns and the answer rows), and a field without any keeps the table. A fit beyond about
// half a pitch or a few per cent of scale is not this sheet, and it is refused rather than
// forced.
class GridFitter {
public:
    struct Options {
        // The print as a whole may be scaled by a few per cent and shifted inside the frame
        // (a photocopy); each field may then lie off that by up to about half a pitch at its
        // middle and be scaled a little more (a print shop's rounded pitches).
        double maxSheetShift = 0.55; // of a pitch, at the sheet's middle
        double maxSheetScale = 0.065;
        double maxShift = 0.55; // of a pitch, at the field's middle
        double maxScale = 0.03;
        int minMarks = 3; // marks a field needs to be placed by its own marks
        int minMarksToRefuse = 8; // ... and to refuse the sheet when they fit no grid
    };

    // One axis of a field: table position t (pixels) -> a + b t. `shift` and `scale` are the
    // field's own move against the sheet's common one (what the bounds apply to).
    struct Axis {
        double a = 0;
        double b = 1;
        double shift = 0;
        double scale = 1;
        bool own = false; // placed by the field's own marks
        double map(double t) const { return a + b * t; }
    };
    struct FieldFit {
        Axis x;
        Axis y;
        double pitch = 12; // pixels, the smaller of the field's two pitches
    };
    struct Result {
        bool fits = true;
        QString field;  // the field that fitted no grid within the bounds ("sheet": the print)
        std::map<QString, FieldFit> fields;
    };

    // Centres of the solid marks (blobs about a bubble's size; thin print, letters and
    // strokes are opened away) of a gray picture of the sheet in its natural tones (paper
    // white), dark below 128. `bubble`: the printed bubble's diameter in pixels.
    struct SolidMark {
        cv::Point2d centre;
        double size = 0; // area against the printed bubble's
        // As wide and as tall as a mark, most of a bubble's area: a filled bubble. Smaller
        // blobs may be a mark made in haste, but also a question number or a letter that a
        // photocopy thickened into a blob: they place no grid.
        bool firm = false;
    };
    static std::vector<SolidMark> solidMarks(const cv::Mat& gray, double bubble);

    static Result fit(const SheetLayout& layout, cv::Size sheet,
                      const std::vector<SolidMark>& marks, const Options& options);
    static Result fit(const SheetLayout& layout, cv::Size sheet,
                      const std::vector<SolidMark>& marks) {
        return fit(layout, sheet, marks, Options{});
    }
};
