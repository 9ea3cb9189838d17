#pragma once

#include <QString>

// The two engines the data module runs on: the embedded SQLite file of the data folder, and
// a PostgreSQL server that the stations of several computers share.
enum class SqlEngine { SQLite, PostgreSQL };

// An identifier quoted for the engine. SQLite compares quoted names without regard to case,
// PostgreSQL exactly; PostgreSQL gets the name in lower case, as its own unquoted names are,
// so that statements written by hand ("select OgrNo from Ogrenci") find the same objects.
QString quoteSqlIdentifier(const QString& name, SqlEngine engine);
