/*
 * Maps a result percentage to one of four bands, and each band to the settings-record picture
 * field and the sound file shown after a read. forPercent does the rounding, and the other two
 * only translate the band it returns, giving empty text for None.
 */
#include "KttBand.h"

#include <cmath>

namespace KttBands {

KttBand forPercent(double yuzde) {
    // Halves go to the even neighbour: 25.5 is 26 (Orta), 50.5 is 50 (Orta).
    double r = std::floor(yuzde);
    const double frac = yuzde - r;
    // An exact .5 rounds up only when the floor is odd. For example, 24.5 has floor 24, which is
    // even, so it stays 24 (Kotu), while 75.5 has floor 75, which is odd, so it becomes 76
    // (Pekiyi).
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    if (r >= 0 && r <= 25)
        return KttBand::Kotu;
    if (r >= 26 && r <= 50)
        return KttBand::Orta;
    if (r >= 51 && r <= 75)
        return KttBand::Iyi;
    if (r >= 76 && r <= 100)
        return KttBand::Pekiyi;
    // Below 0, above 100 or NaN (where every comparison is false) gives None.
    return KttBand::None;
}

QString pictureField(KttBand band) {
    switch (band) {
    case KttBand::Kotu:
        return QStringLiteral("kotu");
    case KttBand::Orta:
        return QStringLiteral("orta");
    case KttBand::Iyi:
        return QStringLiteral("iyi");
    case KttBand::Pekiyi:
        return QStringLiteral("pekiyi");
    case KttBand::None:
        break;
    }
    return {};
}

QString soundFile(KttBand band) {
    switch (band) {
    case KttBand::Kotu:
    case KttBand::Orta:
        return QStringLiteral("ses/kotu.wav");
    case KttBand::Iyi:
    case KttBand::Pekiyi:
        return QStringLiteral("ses/iyi.wav");
    case KttBand::None:
        break;
    }
    return {};
}

} // namespace KttBands
