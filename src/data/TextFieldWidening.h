#pragma once

#include "TableDef.h"

class Database;

// Gives an existing table the text widths its definition now asks for. SQLite keeps the
// declared width only as a name, but the size triggers and every query's field sizes come
// from it, so a table created when a field was narrower keeps cutting texts to the old width.
// The table is rebuilt in one transaction: same columns in the same order, same rows with
// the same row ids, same indexes and triggers (the size triggers are left to be created
// again from the definition). A table whose widths already fit is not touched.
class TextFieldWidening {
public:
    // True when the table was rebuilt. Throws DataError when the rebuild failed; the
    // transaction is then rolled back and the table is as it was.
    static bool widen(Database& db, const TableDef& def);
    // Text columns declared narrower than the definition, by name; empty when none.
    static QStringList narrowColumns(Database& db, const TableDef& def);
};
