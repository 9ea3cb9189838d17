#pragma once

#include "GridFitter.h"
#include "SheetKind.h"

#include <QString>
#include <QStringList>
#include <vector>

// What one sheet says, decoded from its bubbles.
struct DecodedSheet {
    SheetKind kind = SheetKind::Ktt25;
    QString numberDigits; // the number field as read (one character per digit)
    QString number;       // the whole number as text ("0" when not a whole number)
    QString booklet;      // trimmed: a letter, "" or "*"
    QString mark;         // YKS sheet-type mark, trimmed; empty for the other kinds
    // KTT: one string of 25 or 100 characters; YGS: Türkçe, Sosyal, Matematik, Fen;
    // YKS: blocks 1 to 4 as read.
    QStringList answers;

    // Confidence gate: share of the sampled squares whose counts lie between clearly empty and
    // clearly filled, and whether the read was accepted.
    double ambiguousShare = 0;
    int displacedMarks = 0; // filled squares whose mark is centred off the sampling point
    int nearDoubles = 0;    // rows or columns with two clearly filled bubbles read as one letter
    bool confident = true;
    // The gate's rule that refused the read and where it tripped ("uncertain bubble at
    // question 37"); empty when accepted.
    QString refusal;
    // Solid marks that sat on a bubble read as empty.
    int unreadMarks = 0;
    // Every field's grid as sampled (fitted, or the table's); fits is false when a field's
    // marks lie further from the table than a photocopy or a print shop moves them.
    GridFitter::Result grid;

    // The sheet's own tones: the darkness (0..255) of its empty and of its filled bubbles.
    double emptyLevel = 0;
    double filledLevel = 0;
    // Questions (rows or columns) holding a bubble neither clearly empty nor clearly filled.
    int uncertainQuestions = 0;

    // Every sampled bubble, in sampling order.
    struct Bubble {
        QString field;
        int item = 0;
        int choice = 0;
        int count = 0;       // dark pixels of the 9 x 9 square, 0..81
        double darkness = 0; // mean darkness of the bubble's inside, 0..255
        double fill = 0;     // darkness on the sheet's scale: 0 empty level, 1 filled level
        int calibrated = 0;  // the fill as a count, 0..81: what the thresholds apply to
        // Share of the bubble's inside, within its ring, that is as dark as a mark (halfway
        // between the sheet's empty and filled levels), 0..1.
        double cover = 0;
        // Share of the disc reaching a little beyond the ring that is as dark as a mark, above
        // what the sheet's bubbles usually show there (their printed rings), 0..1.
        double touch = 0;
    };
    std::vector<Bubble> bubbles;
};
