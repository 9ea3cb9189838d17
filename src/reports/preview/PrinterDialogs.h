#pragma once

class QPrinter;
class QWidget;

// The printer dialog and the page setup dialog of the report preview. Window tests put a
// scripted one in place so that printing never waits for a modal dialog.
class PrinterDialogs {
public:
    virtual ~PrinterDialogs();
    // Lets the user choose the printer, the page range and the copies; false on cancel.
    virtual bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) = 0;
    // Lets the user change paper, orientation and margins; false on cancel.
    virtual bool pageSetup(QPrinter& printer, QWidget* parent) = 0;

    // The dialogs in use; Qt's own unless one was set.
    static PrinterDialogs& instance();
    // Does not take ownership; nullptr goes back to Qt's dialogs.
    static void setInstance(PrinterDialogs* dialogs);
};
