#pragma once

#include <QStringList>

class TDM;

// The lessons of the lesson list "Dersler" as every window offers them: each name once, in
// Turkish alphabetical order (Ç after C, İ after I, Ş after S), which SQL's byte order does
// not give. Read through a query of its own, so the lesson table's cursor stays put.
class KttLessons {
public:
    static QStringList names(TDM& dm);
};
