#pragma once

struct ReportTemplate;

// The sheet picture under each report card, for a card printed to settle a disputed answer:
// a child band "FormResmi" after the cards' data band with the picture of the row's sheet
// (both sessions' sheets side by side for YKS), read from the fields the card query adds
// (SheetPictureStore::pictureColumns). Switched off, the band is taken out again, so a design
// never keeps it.
class SheetPictureCard {
public:
    static constexpr double kBandHeight = 1300; // 0.1 mm
    static const char* bandName() { return "FormResmi"; }

    // `halves`: 1, or 2 for YKS. A template without a data band on "Sorgu" is left alone.
    static void apply(ReportTemplate& report, bool on, int halves = 1);
};
