/*
 * Scans the command line for the picture option, sets the process-wide choice, and returns the
 * arguments without the option and its value. Repeating the option is allowed; the last value
 * wins.
 */
#include "KeepPicturesOption.h"

#include "DataError.h"
#include "SheetPictureStore.h"

QStringList KeepPicturesOption::apply(const QStringList& args) {
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        // "--" itself is kept in the result, and nothing after it is scanned as an option.
        if (args[i] == QLatin1String("--")) {
            rest << args.mid(i); // file names from here on
            break;
        }
        if (args[i] != QLatin1String("--keep-pictures")) {
            rest << args[i];
            continue;
        }
        // The value is compared in lower case, so "ON" and "Off" are accepted. A missing value
        // throws, as does any word other than on and off.
        const QString value = i + 1 < args.size() ? args[i + 1].toLower() : QString();
        if (value == QLatin1String("on"))
            SheetPictureStore::setProcessChoice(true);
        else if (value == QLatin1String("off"))
            SheetPictureStore::setProcessChoice(false);
        else
            throw DataError(QStringLiteral("--keep-pictures on ya da off ister"));
        ++i;
    }
    return rest;
}
