#include "SqlEngine.h"

QString quoteSqlIdentifier(const QString& name, SqlEngine engine) {
    QString n = name;
    if (engine == SqlEngine::PostgreSQL) {
        // Only ASCII letters, as the server folds unquoted names.
        for (QChar& c : n)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + ('a' - 'A'));
    }
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
