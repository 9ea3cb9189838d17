#pragma once

#include "ConnectionSettings.h"
#include "Database.h"

#include <QDir>
#include <QSettings>

// The engine a bench stores into: with PELMORA_BENCH_PG=postgresql://user@host:port/db the data
// folder points at that server (its database emptied first), without it the folder's own
// SQLite file. Returns a short name of the engine for the bench's label.
inline QString prepareBenchEngine(const QString& dataDir) {
    const QString url = qEnvironmentVariable("PELMORA_BENCH_PG");
    if (url.isEmpty())
        return QStringLiteral("sqlite");
    const ConnectionSettings s = ConnectionSettings::fromUrl(url);
    QDir().mkpath(dataDir);
    {
        QSettings ini(QDir(dataDir).filePath(ConnectionSettings::iniFileName()),
                      QSettings::IniFormat);
        ini.setValue(QStringLiteral("host"), s.host);
        ini.setValue(QStringLiteral("port"), s.port);
        ini.setValue(QStringLiteral("database"), s.database);
        ini.setValue(QStringLiteral("user"), s.user);
    }
    Database db;
    db.openServer(s, dataDir);
    db.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE"));
    db.exec(QStringLiteral("CREATE SCHEMA public"));
    return QStringLiteral("postgresql");
}
