#pragma once

#include "FieldDef.h"
#include "SqlEngine.h"

#include <QList>
#include <QString>
#include <QVariantList>

// Turns a filter text into an SQL condition with "?" placeholders and the values to bind.
// Field names must be fields of the table (they are emitted quoted, in their own
// spelling); values are always bound, so a value can never change what the condition does.
//
//   filter     := orExpr
//   orExpr     := andExpr { OR andExpr }
//   andExpr    := notExpr { AND notExpr }
//   notExpr    := NOT notExpr | '(' orExpr ')' | comparison
//   comparison := field op value | field [NOT] LIKE text | field IS [NOT] NULL
//               | field [NOT] IN '(' value { ',' value } ')'
//   op         := = | <> | != | < | > | <= | >=
//   value      := 'text with '' for a quote' | [-]number | NULL
//
// Keywords are case-insensitive. With caseInsensitive the text fields and their values are
// compared after Turkish case folding (SQL function tr_fold). Comparing with '' also
// matches null fields, since an empty text and a missing one mean the same to the user.
class FilterParser {
public:
    struct Result {
        QString where;
        QVariantList values;
    };

    // Throws DataError with a readable text on a syntax error or an unknown field.
    static Result parse(const QString& text, const QList<FieldDef>& fields, bool caseInsensitive,
                        SqlEngine engine = SqlEngine::SQLite);
};
