#include "BuiltInTemplates.h"
#include "DataError.h"
#include "DatabaseOption.h"
#include "ExamReportSetup.h"
#include "ExamReportTemplates.h"
#include "HeapTuning.h"
#include "ItemAnalysisJobs.h"
#include "KttReportJobs.h"
#include "KttReportTemplates.h"
#include "ReportJobs.h"
#include "ReportPrintCommand.h"
#include "ServerPassword.h"
#include "SheetPrintCommand.h"

#include <QGuiApplication>
#include <QTextStream>

namespace {

// Each family's reports register their jobs and built-in templates here.
void registerReportFamilies() {
    ExamReportTemplates::registerAll(BuiltInTemplates::instance());
    ExamReportSetup::registerAll();
    ItemAnalysisJobs::registerAll(ReportJobs::instance());
    KttReportTemplates::registerAll(BuiltInTemplates::instance());
    KttReportJobs::registerAll(ReportJobs::instance());
}

template <typename Command>
int runCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString error;
    const auto options = Command::parse(args, &error);
    if (!options) {
        err << "print-report: " << error << "\n" << Command::usage();
        return 2;
    }
    return Command::run(*options, out, err);
}

} // namespace

int main(int argc, char* argv[]) {
    HeapTuning::keepFreedMemory();
    // Drawing into PDF needs the font database of a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The program's name: a server's password sealed by the program is found under it.
    QCoreApplication::setApplicationName(QStringLiteral("pelmoralise"));
    ServerPassword::install();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // --database postgresql://...: the reports come from that server.
    QStringList args;
    try {
        args = DatabaseOption::apply(QCoreApplication::arguments().mid(1));
    } catch (const DataError& e) {
        err << "print-report: " << e.message() << Qt::endl;
        return 2;
    }
    if (SheetPrintCommand::wants(args))
        return runCommand<SheetPrintCommand>(args, out, err);
    if (ReportPrintCommand::wants(args)) {
        registerReportFamilies();
        return runCommand<ReportPrintCommand>(args, out, err);
    }
    err << SheetPrintCommand::usage() << ReportPrintCommand::usage();
    return 2;
}
