#pragma once

#include <QStringList>

// omr-read's "--keep-pictures on|off": takes the option out of the arguments and decides for
// every data folder the process opens whether stored results keep their sheet pictures
// (SheetPictureStore::setProcessChoice). Without it the folder's settings decide.
class KeepPicturesOption {
public:
    // Throws DataError for a missing or unknown value.
    static QStringList apply(const QStringList& args);
};
