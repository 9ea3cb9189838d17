// Draws the YGS answer form that ships beside the program as form/YGS.pdf, with the
// sheet renderer's YGS geometry, so the shipped form and the reader cannot disagree.
#include "AnswerSheetPages.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        err << "Kullanım: make-ygs-form DOSYA.pdf\n";
        return 2;
    }
    const QString target = args.at(1);
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString error = AnswerSheetPages::build(AnswerSheetKind::Ygs).writePdf(target);
    if (!error.isEmpty()) {
        err << error << "\n";
        return 1;
    }
    return 0;
}
