#pragma once

#include <QLocale>

// The program speaks Turkish whatever the machine's language: month and day names in date
// boxes and calendars, Monday as the first day of the week, sorting of names. Installed
// once at start-up, before the first window; every QLocale() made after it is this one.
class ProgramLocale {
public:
    static QLocale locale() { return QLocale(QLocale::Turkish, QLocale::Turkey); }
    static void install();
    // Some of Qt's own windows (the file dialog's dates) follow the system locale, which
    // Qt reads from the environment once, before the application object exists: dates
    // and messages are asked for in Turkish there. Numbers are left alone: the libraries
    // that read files parse them with the C library, which must keep the dot.
    static void prepareEnvironment();
};
