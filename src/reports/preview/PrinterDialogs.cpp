/*
 * Keeps one replaceable `PrinterDialogs` for the program. `instance()` returns the object handed
 * to `setInstance` when there is one, and otherwise a built-in implementation that runs Qt's modal
 * print and page setup dialogs on the given `QPrinter`. Those dialogs write their choices into the
 * printer itself; the bool only tells accept from cancel.
 */
#include "PrinterDialogs.h"

#include <QAbstractPrintDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

class QtPrinterDialogs : public PrinterDialogs {
public:
    // The dialog edits `printer` in place; the caller reads the range, copies and collation back
    // from it.
    bool choosePrinter(QPrinter& printer, int pageCount, QWidget* parent) override {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Yazdır"));
        // A report of 0 pages still gets the range 1 to 1, so the dialog never holds an empty
        // range.
        dialog.setMinMax(1, std::max(1, pageCount));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
        dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
        return dialog.exec() == QDialog::Accepted;
    }
    bool pageSetup(QPrinter& printer, QWidget* parent) override {
        QPageSetupDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Sayfa Yapısı"));
        return dialog.exec() == QDialog::Accepted;
    }
};

// Not owned; whoever sets it must clear it with `setInstance(nullptr)` before freeing it.
PrinterDialogs* g_instance = nullptr;

} // namespace

PrinterDialogs::~PrinterDialogs() = default;

PrinterDialogs& PrinterDialogs::instance() {
    // Built on first use and then shared for the rest of the program.
    static QtPrinterDialogs qtDialogs;
    return g_instance ? *g_instance : qtDialogs;
}

void PrinterDialogs::setInstance(PrinterDialogs* dialogs) {
    g_instance = dialogs;
}
