/*
 * Scans SQL text just far enough to stay outside quoted runs and comments. It uses that to split
 * scripts into statements, rewrite named parameters as positional ones, recognise row-returning
 * statements and expand multi-clause ALTER TABLE. skipQuoted is the shared scanner each pass calls
 * at every position, and splitOutside cuts on a separator at parenthesis depth zero. translate
 * parses each clause, reads the table's current columns through Database, and emits one ALTER
 * TABLE per clause that still applies.
 */
#include "SqlDialect.h"

#include "DataError.h"
#include "Database.h"

#include <QRegularExpression>

namespace {

// Calls onChar for every character outside quotes/comments; returns the index after a
// quoted run or comment when one starts at i, else -1.
int skipQuoted(const QString& s, int i) {
    const int n = s.size();
    const QChar c = s[i];
    // A doubled quote inside a run is an escaped quote, so 'it''s' is one seven-character run. An
    // unclosed run extends to the end of the text.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('[')) {
        const int e = s.indexOf(QLatin1Char(']'), i + 1);
        return e < 0 ? n : e + 1;
    }
    // A line comment ends before its newline, so the newline stays in the text.
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        const int e = s.indexOf(QLatin1Char('\n'), i);
        return e < 0 ? n : e;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const int e = s.indexOf(QLatin1String("*/"), i + 2);
        return e < 0 ? n : e + 2;
    }
    return -1;
}

// Returns at least one part, and a trailing separator gives a final empty part: "a;" yields "a"
// and "". With respectParens set, "ADD x NUMERIC(10,2), DROP y" splits only at the comma outside
// the parentheses.
QStringList splitOutside(const QString& s, QChar sep, bool respectParens) {
    QStringList parts;
    int depth = 0;
    int start = 0;
    int i = 0;
    while (i < s.size()) {
        const int skip = skipQuoted(s, i);
        if (skip >= 0) {
            i = skip;
            continue;
        }
        const QChar c = s[i];
        if (respectParens && c == QLatin1Char('('))
            ++depth;
        else if (respectParens && c == QLatin1Char(')'))
            --depth;
        else if (c == sep && depth <= 0) {
            parts << s.mid(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    parts << s.mid(start);
    return parts;
}

QString unquoteIdentifier(const QString& t) {
    if (t.size() >= 2 && ((t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) ||
                          (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) ||
                          (t.startsWith(QLatin1Char('`')) && t.endsWith(QLatin1Char('`')))))
        return t.mid(1, t.size() - 2);
    return t;
}

} // namespace

QStringList SqlDialect::splitStatements(const QString& sql) {
    QStringList out;
    for (const QString& part : splitOutside(sql, QLatin1Char(';'), false)) {
        const QString t = part.trimmed();
        // A part holding only comments is no statement.
        QString stripped;
        int i = 0;
        while (i < t.size()) {
            const int skip = skipQuoted(t, i);
            // skipQuoted returns -1 for a lone '-' or '/', so a non-negative result at one of them
            // means a comment, which is dropped. Quoted runs are kept and count as content.
            if (skip >= 0 && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('/'))) {
                i = skip;
                continue;
            }
            if (skip >= 0) {
                stripped += t.mid(i, skip - i);
                i = skip;
                continue;
            }
            stripped += t[i++];
        }
        // The statement keeps its comments; only this test ignores them. "SELECT 1; -- end" gives
        // one statement.
        if (!stripped.trimmed().isEmpty())
            out << t;
    }
    return out;
}

QString SqlDialect::positionalPlaceholders(const QString& statement, QStringList* names) {
    QString out;
    const QString& s = statement;
    int i = 0;
    while (i < s.size()) {
        const int skip = skipQuoted(s, i);
        if (skip >= 0) {
            out += s.mid(i, skip - i);
            i = skip;
            continue;
        }
        const QChar c = s[i];
        // A name must start with a letter or underscore, and a colon directly after another colon
        // is skipped, so a cast like x::int stays as it is.
        if (c == QLatin1Char(':') && i + 1 < s.size() &&
            (s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_')) &&
            (i == 0 || s[i - 1] != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            // Names are collected in lower case, once per occurrence and in order. "WHERE a = :No
            // OR b = :no" becomes "WHERE a = ? OR b = ?" with names no, no.
            if (names)
                names->append(s.mid(i + 1, j - i - 1).toLower());
            out += QLatin1Char('?');
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

bool SqlDialect::isSelect(const QString& statement) {
    // Leading opening parentheses are allowed, so "(SELECT ...) UNION ..." counts as a select. The
    // \b keeps words such as SELECTED from matching.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\(\\s*)*(SELECT|WITH|PRAGMA|VALUES)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

QStringList SqlDialect::translate(const QString& statement, const Database& db) {
    static const QRegularExpression alter(
        QStringLiteral(
            "^\\s*ALTER\\s+TABLE\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|`[^`]+`|[\\w.]+)\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::UseUnicodePropertiesOption);
    const auto m = alter.match(statement);
    // Any statement that is not ALTER TABLE passes through as a one-element list.
    if (!m.hasMatch())
        return {statement};

    static const QRegularExpression add(
        QStringLiteral("^ADD\\s+(?:COLUMN\\s+)?(IF\\s+NOT\\s+EXISTS\\s+)?(\"[^\"]+\"|\\[[^\\]]+\\]|"
                       "`[^`]+`|\\w+)\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression drop(
        QStringLiteral("^DROP\\s+(?:COLUMN\\s+)?(IF\\s+EXISTS\\s+)?(\"[^\"]+\"|\\[[^\\]]+\\]|`[^`]+"
                       "`|\\w+)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::UseUnicodePropertiesOption);

    const QString table = unquoteIdentifier(m.captured(1));
    // Commas inside parentheses, as in NUMERIC(10,2), do not split clauses.
    const QStringList clauses = splitOutside(m.captured(2), QLatin1Char(','), true);

    struct Clause {
        bool isAdd;
        bool conditional;
        QString column;
        QString type;
    };
    QList<Clause> parsed;
    for (const QString& raw : clauses) {
        const QString c = raw.simplified();
        if (c.isEmpty())
            continue;
        auto a = add.match(c);
        if (a.hasMatch()) {
            parsed.append({true, !a.captured(1).isEmpty(), unquoteIdentifier(a.captured(2)),
                           a.captured(3).trimmed()});
            continue;
        }
        auto d = drop.match(c);
        if (d.hasMatch()) {
            parsed.append({false, !d.captured(1).isEmpty(), unquoteIdentifier(d.captured(2)), {}});
            continue;
        }
        if (clauses.size() == 1)
            return {statement}; // other single-clause forms (RENAME ...) go as they are
        // With several clauses, one unrecognised clause stops the whole statement before anything
        // is emitted.
        throw DataError(QStringLiteral("Desteklenmeyen ALTER TABLE bölümü: %1").arg(c));
    }

    // The column checks need the table's current columns, so a missing table is reported here
    // rather than by the engine.
    if (!db.tableExists(table))
        throw DataError(QStringLiteral("no such table: %1").arg(table));
    QStringList present;
    for (const auto& col : db.columns(table))
        present << col.first.toLower();

    QStringList out;
    const QString head = QStringLiteral("ALTER TABLE ") + db.quote(table);
    for (const Clause& c : parsed) {
        // present is updated as clauses are handled, so each condition sees the earlier clauses of
        // the same statement. ADD IF NOT EXISTS c twice emits one ADD, and DROP c followed by ADD
        // IF NOT EXISTS c emits both.
        const bool has = present.contains(c.column.toLower());
        if (c.isAdd) {
            // Only a conditional ADD of an existing column is skipped; an unconditional one is
            // still emitted and left to the engine.
            if (has && c.conditional)
                continue;
            out << head + QStringLiteral(" ADD COLUMN ") + db.quote(c.column) +
                       (c.type.isEmpty() ? QString() : QLatin1Char(' ') + c.type);
            // The server keeps names in lower case; the column's record keeps its spelling.
            if (db.isServer())
                out << QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3 %4'")
                           .arg(db.quote(table), db.quote(c.column),
                                QString(c.column).replace(QLatin1Char('\''), QStringLiteral("''")),
                                QString(c.type).replace(QLatin1Char('\''), QStringLiteral("''")));
            present << c.column.toLower();
        } else {
            if (!has && c.conditional)
                continue;
            out << head + QStringLiteral(" DROP COLUMN ") + db.quote(c.column);
            present.removeAll(c.column.toLower());
        }
    }
    return out;
}
