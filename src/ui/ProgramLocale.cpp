#include "ProgramLocale.h"

#include <QByteArray>
#include <QtGlobal>

void ProgramLocale::install() {
    QLocale::setDefault(locale());
}

void ProgramLocale::prepareEnvironment() {
    const QByteArray turkish = QByteArrayLiteral("tr_TR.UTF-8");
    // LC_ALL would outrank the two categories below; what it chose for the others stays.
    const QByteArray all = qgetenv("LC_ALL");
    if (!all.isEmpty()) {
        for (const char* category : {"LC_CTYPE", "LC_NUMERIC", "LC_COLLATE", "LC_MONETARY"})
            if (qEnvironmentVariableIsEmpty(category))
                qputenv(category, all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", turkish);
    qputenv("LC_MESSAGES", turkish);
}
