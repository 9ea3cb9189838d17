/*
 * Takes the --database option out of a tool's arguments and sets its server as the override for
 * every Database opened afterwards.
 */
#include "DatabaseOption.h"

#include "ConnectionSettings.h"
#include "DataError.h"
#include "Database.h"

#include <QDir>
#include <QStandardPaths>

QStringList DatabaseOption::apply(const QStringList& args) {
    QStringList rest;
    std::optional<ConnectionSettings> server;
    bool hasData = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Both "--database URL" and "--database=URL" are accepted; a --database with nothing after
        // it gives an empty value and is refused.
        if (a == QLatin1String("--database") || a.startsWith(QLatin1String("--database="))) {
            QString value;
            if (a.contains(QLatin1Char('=')))
                value = a.mid(a.indexOf(QLatin1Char('=')) + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            if (value.isEmpty())
                throw DataError(QStringLiteral("--database bir postgresql:// adresi ister"));
            server = ConnectionSettings::fromUrl(value);
            continue;
        }
        if (a == QLatin1String("--data"))
            hasData = true;
        rest << a;
    }
    // Without the option the original list is returned unchanged, with any --data still in it.
    if (!server)
        return args;
    Database::setServerOverride(server);
    // Without a --data argument, the user's local program data folder is created and appended as
    // --data, so the server's log has somewhere to go.
    if (!hasData) {
        const QString logDir =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        QDir().mkpath(logDir);
        rest << QStringLiteral("--data") << logDir;
    }
    return rest;
}
