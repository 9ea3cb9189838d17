/*
 * Folds Turkish text to lower case and registers the same folding on an SQLite connection as the
 * SQL function tr_fold(x).
 */
#include "TurkishFold.h"

#include <sqlite3.h>

QString TurkishFold::fold(const QString& text) {
    if (text.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    // "IŞIK" folds to "ışık": "I" becomes dotless ı, and every other letter goes through toLower.
    for (QChar c : text) {
        if (c == QLatin1Char('I'))
            out += QChar(0x0131);
        else if (c.unicode() == 0x0130)
            out += QLatin1Char('i');
        else
            out += c.toLower();
    }
    return out;
}

namespace {
void trFold(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QString s = QString::fromUtf8(text, bytes);
    bool ascii = true;
    for (QChar c : s) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    QByteArray folded;
    // Pure ASCII text is lowered byte by byte until the first "I"; from there the whole text goes
    // through fold. So "ANKARA" becomes "ankara" directly, while "ISPARTA" becomes "ısparta".
    if (ascii) {
        // Fast path: only "I" needs the Turkish rule.
        folded = QByteArray(text, bytes);
        bool needsFull = false;
        for (char& ch : folded) {
            if (ch == 'I') {
                needsFull = true;
                break;
            }
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        }
        if (needsFull)
            folded = TurkishFold::fold(s).toUtf8();
    } else {
        folded = TurkishFold::fold(s).toUtf8();
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since folded is freed when the function
    // returns.
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}
} // namespace

bool TurkishFold::registerSqlFunction(void* sqliteHandle) {
    auto* db = static_cast<sqlite3*>(sqliteHandle);
    if (!db)
        return false;
    // Registered as deterministic, so SQLite may use it where only deterministic functions are
    // allowed, such as index expressions. Returns false on a null handle or a failed registration.
    return sqlite3_create_function_v2(db, "tr_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      &trFold, nullptr, nullptr, nullptr) == SQLITE_OK;
}
