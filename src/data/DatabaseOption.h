#pragma once

#include <QStringList>

// The tools' "--database postgresql://user@host:port/name": takes the option out of the
// arguments and makes every data folder the tool opens use that server. A tool whose
// arguments name no "--data" folder gets one for its log (the user's local program data).
// The password never comes from the command line: an address with one is refused.
class DatabaseOption {
public:
    // Throws DataError for a bad address or a missing value.
    static QStringList apply(const QStringList& args);
};
