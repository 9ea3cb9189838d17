#pragma once

#include <QString>
#include <QStringList>

class Database;

// The one place where the program's SQL is adapted to the engine:
// - several statements in one text, separated by ";" outside quotes and comments;
// - ":name" placeholders (outside quotes) turned into positional ones;
// - ALTER TABLE t ADD [COLUMN] [IF NOT EXISTS] c type, DROP [COLUMN] [IF EXISTS] c, with
//   several clauses separated by commas: SQLite takes one clause per statement and knows
//   no IF [NOT] EXISTS there, so each clause becomes its own statement, and the IF forms
//   are decided from the table's current columns.
class SqlDialect {
public:
    static QStringList splitStatements(const QString& sql);
    static QString positionalPlaceholders(const QString& statement, QStringList* names);
    // Statements the engine runs for one statement of the program (throws DataError,
    // e.g. for an ALTER of a missing table).
    static QStringList translate(const QString& statement, const Database& db);
    static bool isSelect(const QString& statement);
};
