#include "KttBatchReader.h"
#include "OmrReadCommand.h"
#include "YgsBatchReader.h"
#include "YksBatchReader.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // --ktt: read into a data folder and store the results as the KTT reading window does.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (KttBatchReader::wants(args)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return KttBatchReader::main(args, out, err);
    }
    // --ygs: the same for YGS sheets and the YGS reading window.
    if (YgsBatchReader::wants(args)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return YgsBatchReader::main(args, out, err);
    }
    // --yks: both sessions' sheets, as the YKS reading window stores them.
    if (YksBatchReader::wants(args)) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return YksBatchReader::main(args, out, err);
    }
    OmrReadCommand::Config config;
    QString error;
    if (!OmrReadCommand::parse(QCoreApplication::arguments(), config, &error)) {
        std::fprintf(stderr, "omr-read: %s\n%s", error.toLocal8Bit().constData(),
                     OmrReadCommand::usage().toLocal8Bit().constData());
        return 2;
    }
    return OmrReadCommand::run(config, stdout, stderr);
}
