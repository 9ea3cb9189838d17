#pragma once

#include "PencilMark.h"
#include "SheetRenderer.h"

#include <QList>
#include <cstdint>
#include <QPointF>
#include <map>
#include <random>
#include <tuple>

// Fills a sheet as students do with a pencil: one pencil per sheet mostly (some sheets with
// every mark of its own darkness), marks of 80 to 105 % of the bubble, ellipses at any angle
// and a little off centre, some over- or under-filled, erased answers, stray dots and lines,
// a few double marks. Seeded, so a sheet can be made again.
class PencilFiller {
public:
    struct Options {
        double blankShare = 0.08;  // answers left blank
        double doubleShare = 0.03; // answers marked twice
        double erasedShare = 0.06; // answers with an erased mark (half left blank, half changed)
        double strayShare = 0.05;  // questions with a stray dot or line beside them
        double overFilledShare = 0.12;
        double smallShare = 0.15;      // marks of 80 to 88 % of the bubble
        double variedSheetShare = 0.3; // sheets whose marks each have their own darkness
        // Hurried sheets: on half of the sheets this share of the marks is made in haste, up
        // to half outside its bubble or covering it only in part, the neighbouring bubbles
        // left clean.
        double hurriedShare = 0.0;
    };

    struct QuestionVariety {
        QString field;
        int item = 0;
        MarkVariety variety = MarkVariety::Blank;
    };

    struct Result {
        QList<SheetRenderer::Mark>
            intended;             // the bubbles the student meant, for the expected reading
        QList<PencilMark> pencil; // what is drawn
        QList<QuestionVariety> varieties;
    };

    PencilFiller(std::uint32_t seed, Options options);

    Result fill(SheetRenderer::Sheet sheet);

private:
    PencilMark fillMark(const QString& field, int item, int choice, int grey, bool number);
    // Moves and shrinks a mark as a hurried hand does, never into a neighbouring bubble.
    void hurry(PencilMark& mark, const SheetRenderer& renderer);

    using BubbleKey = std::tuple<QString, int, int>;
    std::map<BubbleKey, QPointF> m_centres; // printed bubbles of the sheet being filled, units

    std::mt19937 m_rng;
    Options m_options;
};
