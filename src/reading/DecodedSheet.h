#pragma once

#include "SheetKind.h"

#include <QString>
#include <QStringList>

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
};
