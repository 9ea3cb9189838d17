#pragma once

#include <QString>

// One stroke of a student's pencil on a sheet, as a camera test draws it: a filled bubble
// (an ellipse of uneven strokes, any angle, a little off the bubble), an erasure (a light
// grey smudge left by the rubber) or a stray dot or line beside a bubble.
struct PencilMark {
    enum class Kind { Fill, Erased, StrayDot, StrayLine };

    Kind kind = Kind::Fill;
    QString field;      // layout field name
    int item = 0;       // row or column of the field
    int choice = 0;     // bubble within the item
    int grey = 60;      // tone on paper of 240: 20 near-black ... 90 medium grey, 170-210 erased
    double size = 0.95; // major axis / bubble diameter (strays: dot diameter or line length)
    double aspect = 1;  // minor / major axis
    double angle = 0;   // degrees, of the major axis (strays: direction from the bubble)
    double dx = 0;      // centre off the bubble centre, in bubble diameters
    double dy = 0;
    double coverage = 1;  // share of the ellipse the strokes blacken, 0.8 .. 1
    double overshoot = 0; // scribbles beyond the ellipse, in bubble diameters
    unsigned seed = 1;    // stroke pattern
    bool hurried = false; // placed in haste: up to half outside its bubble, or small
};

// What a question (one row or column of a field) holds, for rates per mark variety.
enum class MarkVariety {
    Blank,
    Dark,          // one mark, grey below 45
    Medium,        // one mark, grey 45 .. 70
    Light,         // one mark, grey above 70
    Small,         // one mark under 88 % of the bubble
    OverFilled,    // one mark running over the outline
    ErasedBlank,   // only an erased smudge: reads blank
    ErasedChanged, // an erased smudge and a mark on another bubble
    Stray,         // a stray dot or line beside the question's bubbles
    Double,        // two marks
    Hurried,       // one mark partly outside its bubble or covering it only in part
};

inline QString markVarietyName(MarkVariety v) {
    switch (v) {
    case MarkVariety::Blank:
        return QStringLiteral("blank");
    case MarkVariety::Dark:
        return QStringLiteral("dark");
    case MarkVariety::Medium:
        return QStringLiteral("medium");
    case MarkVariety::Light:
        return QStringLiteral("light");
    case MarkVariety::Small:
        return QStringLiteral("small");
    case MarkVariety::OverFilled:
        return QStringLiteral("over-filled");
    case MarkVariety::ErasedBlank:
        return QStringLiteral("erased-blank");
    case MarkVariety::ErasedChanged:
        return QStringLiteral("erased-changed");
    case MarkVariety::Stray:
        return QStringLiteral("stray");
    case MarkVariety::Double:
        return QStringLiteral("double");
    case MarkVariety::Hurried:
        return QStringLiteral("hurried");
    }
    return {};
}

constexpr int kMarkVarieties = 11;
