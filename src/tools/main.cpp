#include "DataError.h"
#include "DatabaseOption.h"
#include "FileNameBytes.h"
#include "KeepPicturesOption.h"
#include "KttBatchReader.h"
#include "OmrReadCommand.h"
#include "ServerPassword.h"
#include "YgsBatchReader.h"
#include "YksBatchReader.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// The arguments by their bytes: a file name that is not UTF-8 (Latin-1 from an old stick)
// must still name its file, which Qt's own decoding would lose (see FileNameBytes).
QStringList argumentsOf(int argc, char* argv[]) {
#ifdef Q_OS_UNIX
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << FileNameBytes::fromBytes(QByteArray(argv[i]));
    return args;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return QCoreApplication::arguments();
#endif
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The program's name: a server's password sealed by the program is found under it; the
    // password comes from the keychain (or PGPASSWORD), never from the command line.
    QCoreApplication::setApplicationName(QStringLiteral("pelmoralise"));
    ServerPassword::install();
    const QStringList arguments = argumentsOf(argc, argv);
    // --database postgresql://...: the batch readers store on that server.
    QStringList args;
    try {
        args = DatabaseOption::apply(arguments.mid(1));
        // --keep-pictures off: results stored without their sheet pictures.
        args = KeepPicturesOption::apply(args);
    } catch (const DataError& e) {
        std::fprintf(stderr, "omr-read: %s\n", e.message().toLocal8Bit().constData());
        return 2;
    }
    // --ktt: read into a data folder and store the results as the KTT reading window does.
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
    if (!OmrReadCommand::parse(arguments, config, &error)) {
        std::fprintf(stderr, "omr-read: %s\n%s", error.toLocal8Bit().constData(),
                     OmrReadCommand::usage().toLocal8Bit().constData());
        return 2;
    }
    return OmrReadCommand::run(config, stdout, stderr);
}
