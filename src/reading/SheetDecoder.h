#pragma once

#include "DecodedSheet.h"
#include "GridFitter.h"
#include "NormalisedSheet.h"
#include "ReadSettings.h"
#include "SheetLayout.h"

#include <QHash>
#include <opencv2/core.hpp>

// Decodes every field of a normalised sheet with the two readers and applies the
// confidence gate. Paints the sampled squares on the sheet's view.
class SheetDecoder {
public:
    struct GateOptions {
        bool enabled = true;
        // Place every field's grid where its bubbles are (GridFitter) before sampling; off,
        // the table's positions are sampled as they are.
        bool fitGrid = true;
        GridFitter::Options fit;
        // A count in (clearEmpty, clearFilled) is ambiguous. Scaled to the 81-pixel square.
        int clearEmpty = 12;
        int clearFilled = 45;
        // Refuse when more than this share of all sampled squares is ambiguous.
        double maxAmbiguousShare = 0.06;
        // ... or when more than this share of the inked squares is ambiguous.
        double maxAmbiguousOfInked = 0.3;
        // Two clearly filled bubbles of one row or column whose counts differ by less than
        // this, read as one letter, refuse the read.
        int nearDoubleMargin = 25;
        // A filled square whose dark pixels are centred further than this share of the
        // bubble pitch from it is displaced; more than one in twenty-five (at least three)
        // refuse the read. Pencil marks sit up to a seventh of a pitch off their bubbles and
        // a scribble over the outline pulls their centre further; a grid off the bubbles
        // moves every mark.
        // Measured from the fitted grid, a mark is displaced when its centre lies outside its
        // bubble's ring: a hurried mark half outside its ring is still on its bubble.
        double maxMarkOffset = 0.45;
        // ... but never less than this many pixels: at webcam resolution a pixel of rounding
        // in the frame and a pixel of pencil are normal.
        double minMarkOffsetPixels = 3.0;

        // The sheet's own levels (see MarkLevels). A bubble whose fill lies in
        // [uncertainFrom, uncertainTo) is neither clearly empty nor clearly filled (the
        // lightest pencil marks and the heaviest erasures meet there); a question holding
        // one refuses the read. The student number and the booklet, which decide whose
        // result it is, take the band wider by `identityMargin` on both sides.
        double uncertainFrom = 0.44;
        double uncertainTo = 0.56;
        double identityMargin = 0.04;
        // Refuse when more than this many questions hold an uncertain bubble.
        int maxUncertainQuestions = 0;
        // Fill at which the calibrated count starts and reaches 81: the default minimum
        // count (10) then lies at the sheet's midpoint between empty and filled (fill 0.5),
        // and a mark 60 % as dark as the sheet's own fills its square, so that the two
        // marks of a double mark count alike however they were drawn.
        double countFrom = 0.486;
        double countTo = 0.6;
        // Bubbles partly covered (fill in [partialFrom, partialTo)): many of them mean the
        // grid lies across the bubbles, not on them (maxAmbiguousShare, maxAmbiguousOfInked).
        double partialFrom = 0.2;
        double partialTo = 0.8;
        // A bubble's inside: the disc around its middle whose radius is this share of the
        // bubble's diameter,
        // clear of the printed ring. A mark that covers `coverFull` of it fills the bubble
        // (fill 1): half the inside dark is a mark however it lies in the ring, a dot of a
        // fifth of it is not.
        double insideShare = 0.34;
        double coverFull = 0.5;
        // Over the ring: the disc whose radius is this share of the bubble's diameter (the
        // ring's outer edge, short of the neighbours'). Mark-dark pixels there beyond the
        // sheet's usual share (its printed rings) of `touchSpeck` (more than a dot) make a
        // bubble that is not otherwise filled uncertain.
        double reachShare = 0.56;
        double touchSpeck = 0.12;
        // In a question that holds no mark, no neighbour's mark spills its blur onto a ring, so
        // there a bubble is judged against its own row's other bubbles rather than the sheet.
        // Pixels as dark as a mark's core (`rowCore` of the way from the sheet's empty level to
        // its filled one) over its ring's disc beyond the row's by `rowTouch`, a dot a quarter
        // of a bubble across (0.25 squared over the disc's 1.25 bubble areas), while its inside
        // is darker than the row's by `rowRise`, make the bubble uncertain: a small mark made
        // in haste beside its ring, which the eye reads as that bubble's.
        double rowCore = 0.75;
        double rowTouch = 0.05;
        double rowRise = 0.06;
        // A bubble read filled just above the band (by less than the band's own width) whose
        // inside is less than `coverFull` covered, and whose ring's disc holds a larger
        // mark-dark share than its inside, is uncertain: its darkness and its cover disagree
        // the way a heavy erasure's grey smudge does, not the way a mark's solid core does.
        double edgeReach = 0.12;
    };

    // `sheet` must hold a kind; its view is painted.
    static DecodedSheet decode(NormalisedSheet& sheet, const ReadSettings& settings,
                               const GateOptions& gate);
    static DecodedSheet decode(NormalisedSheet& sheet, const ReadSettings& settings) {
        return decode(sheet, settings, GateOptions{});
    }

    // Decodes the layout of `kind` on any BGR work image of the cropped sheet. `natural`
    // (optional, see NormalisedSheet::natural) is where the bubbles' darkness is measured.
    static DecodedSheet decode(SheetKind kind, const cv::Mat& work, cv::Mat* view,
                               const ReadSettings& settings, const GateOptions& gate,
                               const cv::Mat* natural = nullptr);

    // Where a refusal points: "digit 3", "booklet", "question 37", "sosyal question 12".
    static QString placeName(SheetKind kind, const QString& field, int item);
};
