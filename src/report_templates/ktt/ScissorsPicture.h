#pragma once

#include <QImage>

// A small pair of open scissors, blades to the right, drawn once for the cut line of the
// report cards (no image file to ship or lose).
class ScissorsPicture {
public:
    static QImage make();
};
