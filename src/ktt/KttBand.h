#pragma once

#include <QString>

// Result band of a KTT percentage: picks the settings picture and the sound.
enum class KttBand { None, Kotu, Orta, Iyi, Pekiyi };

namespace KttBands {
// Percentage rounded to an integer (halves to even): 0-25 Kotu, 26-50 Orta, 51-75 Iyi,
// 76-100 Pekiyi, anything else None.
KttBand forPercent(double yuzde);
// Blob field of the settings record holding the band's picture ("" for None).
QString pictureField(KttBand band);
// Sound file relative to the program directory ("" for None).
QString soundFile(KttBand band);
} // namespace KttBands
