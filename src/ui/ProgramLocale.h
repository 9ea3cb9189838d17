#pragma once

#include <QLocale>

// The program speaks Turkish whatever the machine's language: month and day names in date
// boxes and calendars, Monday as the first day of the week, sorting of names. Installed
// once at start-up, before the first window; every QLocale() made after it is this one.
class ProgramLocale {
public:
    static QLocale locale() { return QLocale(QLocale::Turkish, QLocale::Turkey); }
    static void install();
};
