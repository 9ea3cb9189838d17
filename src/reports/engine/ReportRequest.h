#pragma once

#include <QString>

// One print of a reports window's button: the window's boxes, or print-report's options.
// Texts stay as typed; the job of each kind checks them and binds them into its queries.
struct ReportRequest {
    QString family;    // "ktt", "ygs" or "yks"
    QString kind;      // report kind key (RAPOR.FLAG): "GNLListe", "Karne", "MaddeAnaliz", ...
    QString lesson;    // KTT lesson (Ders)
    QString exam;      // exam code (SinavKd)
    QString classText; // class (Sinif)
    QString branch;    // Sube
    QString student;   // OgrNo
    QString booklet;   // KT
    QString order;     // the sort order as the window lists it
    QString test;      // YGS / YKS test key: T, S, M, F, ...
    bool sheetPictures = false; // report cards: the kept sheet picture under each card
};
