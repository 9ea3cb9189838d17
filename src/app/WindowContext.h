#pragma once

#include <QString>

class QWidget;
class TDM;

// What a window factory receives when the main window opens a window.
struct WindowContext {
    TDM* dm = nullptr;             // the data module of the run (never null in the program)
    QWidget* mainWindow = nullptr; // TMain; MDI children are placed in its MDI area
    QString programDir;            // folder of the executable, with a trailing "/"
};
