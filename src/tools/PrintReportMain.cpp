#include "SheetPrintCommand.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // Drawing into PDF needs the font database of a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (!SheetPrintCommand::wants(args)) {
        err << SheetPrintCommand::usage();
        return 2;
    }
    QString error;
    const std::optional<SheetPrintCommand::Options> options =
        SheetPrintCommand::parse(args, &error);
    if (!options) {
        err << "print-report: " << error << "\n" << SheetPrintCommand::usage();
        return 2;
    }
    return SheetPrintCommand::run(*options, out, err);
}
