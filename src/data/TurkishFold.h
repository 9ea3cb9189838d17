#pragma once

#include <QString>

// Case folding for Turkish texts: "I" folds to "ı" and "İ" to "i" (they are different
// letters), the other letters (Ş, Ğ, Ü, Ö, Ç, ASCII) to their lower case.
class TurkishFold {
public:
    static QString fold(const QString& text);
    // Registers the SQL function tr_fold(x) on an SQLite connection handle.
    static bool registerSqlFunction(void* sqliteHandle);
};
