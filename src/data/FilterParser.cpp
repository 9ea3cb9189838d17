/*
 * Turns a user's filter text into an SQL WHERE fragment with ? placeholders, plus the values to
 * bind in placeholder order. tokenize splits the text into identifiers, quoted texts, numbers,
 * operators and punctuation, ending with an End token. Parser then descends by precedence (OR over
 * AND over NOT over one comparison), checks each field name against the given FieldDefs and
 * converts each literal to its field's type. In case-insensitive mode, text columns are wrapped in
 * tr_fold and text values are folded with TurkishFold. Each error throws DataError with the
 * 1-based character position and the whole text.
 */
#include "FilterParser.h"

#include "DataError.h"
#include "DataSet.h"
#include "Database.h"
#include "TurkishFold.h"

namespace {

// Minus is a token of its own so that literal() can join it to a following number; a minus
// anywhere else is a syntax error.
enum class Tok { Ident, Text, Number, Op, LParen, RParen, Comma, Minus, End };

// pos is the 0-based index of the token's first character; errors report it 1-based.
struct Token {
    Tok kind;
    QString text;
    int pos;
};

QList<Token> tokenize(const QString& s) {
    QList<Token> out;
    int i = 0;
    const int n = s.size();
    // fail throws, so scanning never goes on past a bad character.
    auto fail = [&](const QString& why, int at) {
        throw DataError(
            QStringLiteral("Filtre hatalı (%1. karakter): %2\n%3").arg(at + 1).arg(why, s));
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        // Inside a quoted text a doubled quote stands for one quote: 'it''s' gives it's.
        if (c == QLatin1Char('\'')) {
            QString t = QStringLiteral(""); // '' must bind as an empty text, not as NULL
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        t += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t += s[i++];
            }
            if (!closed)
                fail(QStringLiteral("tırnak kapanmamış"), start);
            out.append({Tok::Text, t, start});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            out.append({Tok::Number, s.mid(start, i - start), start});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                ++i;
            out.append({Tok::Ident, s.mid(start, i - start), start});
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const int end = s.indexOf(close, i + 1);
            if (end < 0)
                fail(QStringLiteral("alan adı kapanmamış"), start);
            out.append({Tok::Ident, s.mid(i + 1, end - i - 1), start});
            i = end + 1;
        } else if (c == QLatin1Char('(')) {
            out.append({Tok::LParen, c, start});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.append({Tok::RParen, c, start});
            ++i;
        } else if (c == QLatin1Char(',')) {
            out.append({Tok::Comma, c, start});
            ++i;
        } else if (c == QLatin1Char('-')) {
            out.append({Tok::Minus, c, start});
            ++i;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
                   c == QLatin1Char('!')) {
            QString op = c;
            ++i;
            if (i < n &&
                (s[i] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i] == QLatin1Char('>'))))
                op += s[i++];
            if (op == QLatin1String("!"))
                fail(QStringLiteral("beklenmeyen '!'"), start);
            if (op == QLatin1String("=="))
                op = QStringLiteral("=");
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            out.append({Tok::Op, op, start});
        } else {
            fail(QStringLiteral("beklenmeyen '%1'").arg(c), start);
        }
    }
    // The End token sits at the text length, so an error at the end reports one past the last
    // character.
    out.append({Tok::End, QString(), int(n)});
    return out;
}

class Parser {
public:
    // m_fields is a reference, so the FieldDef list must outlive the parser; parse() uses the
    // parser within a single call.
    Parser(const QString& text, const QList<FieldDef>& fields, bool ci, SqlEngine engine)
        : m_text(text), m_tokens(tokenize(text)), m_fields(fields), m_ci(ci), m_engine(engine) {}

    FilterParser::Result run() {
        FilterParser::Result r;
        // Anything left before End, such as the second half of "a = 1 b = 2", is an error rather
        // than being ignored.
        r.where = orExpr();
        if (peek().kind != Tok::End)
            fail(QStringLiteral("fazladan ifade"));
        r.values = m_values;
        return r;
    }

private:
    // Each take() in this parser follows a check that the token is not End, so m_pos never runs
    // past the list.
    const Token& peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    // Keywords are identifiers compared case-insensitively: AND, and and And are the same.
    bool isKeyword(const char* kw) const {
        return peek().kind == Tok::Ident &&
               peek().text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    [[noreturn]] void fail(const QString& why) const {
        throw DataError(QStringLiteral("Filtre hatalı (%1. karakter): %2\n%3")
                            .arg(peek().pos + 1)
                            .arg(why, m_text));
    }

    // OR binds loosest, so "a=1 or b=2 and c=3" becomes "a = ? OR b = ? AND c = ?". SQL reads that
    // with the same precedence, so no parentheses are added.
    QString orExpr() {
        QString s = andExpr();
        while (isKeyword("or")) {
            take();
            s += QStringLiteral(" OR ") + andExpr();
        }
        return s;
    }
    QString andExpr() {
        QString s = notExpr();
        while (isKeyword("and")) {
            take();
            s += QStringLiteral(" AND ") + notExpr();
        }
        return s;
    }
    // NOT may repeat and applies to a whole comparison or group; parentheses the user wrote are
    // copied into the SQL.
    QString notExpr() {
        if (isKeyword("not")) {
            take();
            return QStringLiteral("NOT ") + notExpr();
        }
        if (peek().kind == Tok::LParen) {
            take();
            const QString inner = orExpr();
            if (peek().kind != Tok::RParen)
                fail(QStringLiteral("')' bekleniyordu"));
            take();
            return QLatin1Char('(') + inner + QLatin1Char(')');
        }
        return comparison();
    }

    // Names match case-insensitively, and the FieldDef's own spelling goes into the SQL. On an
    // unknown name the position steps back so that the error points at the name itself.
    const FieldDef& field() {
        if (peek().kind != Tok::Ident)
            fail(QStringLiteral("alan adı bekleniyordu"));
        const Token t = take();
        for (const FieldDef& f : m_fields)
            if (f.name.compare(t.text, Qt::CaseInsensitive) == 0)
                return f;
        --m_pos;
        fail(QStringLiteral("bilinmeyen alan '%1'").arg(t.text));
    }

    // Reads a literal; returns false for NULL.
    bool literal(QVariant* out, bool* isText) {
        // A minus is allowed only before a number, so "-'x'" and "-null" fail. A value that fits
        // qlonglong stays integral ("-12" gives -12). "3.5" fails the integer parse and becomes a
        // double, and "1.2.3" fails both and is refused.
        bool negative = false;
        if (peek().kind == Tok::Minus) {
            take();
            negative = true;
        }
        const Token t = peek();
        if (t.kind == Tok::Text && !negative) {
            take();
            *out = t.text;
            *isText = true;
            return true;
        }
        if (t.kind == Tok::Number) {
            take();
            const QString digits = negative ? QLatin1Char('-') + t.text : t.text;
            bool ok = false;
            const qlonglong i = digits.toLongLong(&ok);
            if (ok) {
                *out = i;
            } else {
                const double d = digits.toDouble(&ok);
                if (!ok)
                    fail(QStringLiteral("geçersiz sayı"));
                *out = d;
            }
            *isText = false;
            return true;
        }
        // NULL is the bare word null in any case; a quoted 'null' is text.
        if (t.kind == Tok::Ident && !negative &&
            t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
            take();
            return false;
        }
        fail(QStringLiteral("değer bekleniyordu (tırnak içinde metin ya da sayı)"));
    }

    // Only quoted values are parsed by the field's type. A bare number against a text field
    // becomes its string form, so 5 binds as "5". A text that does not parse for a numeric or date
    // field is bound unchanged as text, so the query still runs instead of failing here.
    QVariant convert(const FieldDef& f, const QVariant& v, bool isText) const {
        if (!isText) {
            if (f.isText())
                return v.toString();
            return v;
        }
        const QString s = v.toString();
        switch (f.type) {
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::AutoInc: {
            bool ok = false;
            const qlonglong i = s.trimmed().toLongLong(&ok);
            if (ok)
                return i;
            // A text that is not a whole number may still parse as a decimal and is then bound as
            // a double.
            const double d = DataSet::parseFloat(s, &ok);
            return ok ? QVariant(d) : QVariant(s);
        }
        case FieldType::Float: {
            bool ok = false;
            const double d = DataSet::parseFloat(s, &ok);
            return ok ? QVariant(d) : QVariant(s);
        }
        case FieldType::Date: {
            const QDate d = DataSet::parseDate(s);
            // Dates bind as ISO text (yyyy-MM-dd), the form the stored dates are compared in.
            return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(s);
        }
        case FieldType::String:
            // Folding the value matches column(), which wraps text columns in tr_fold under the
            // same flag.
            return m_ci ? QVariant(TurkishFold::fold(s)) : QVariant(s);
        case FieldType::Blob:
            return s;
        }
        return s;
    }

    QString column(const FieldDef& f) const {
        const QString c = quoteSqlIdentifier(f.name, m_engine);
        return (m_ci && f.isText()) ? QStringLiteral("tr_fold(%1)").arg(c) : c;
    }

    QString comparison() {
        const FieldDef& f = field();
        // raw, the column without tr_fold, serves the NULL tests and the empty-text case.
        const QString raw = quoteSqlIdentifier(f.name, m_engine);
        const QString col = column(f);
        if (isKeyword("is")) {
            take();
            bool negate = false;
            if (isKeyword("not")) {
                take();
                negate = true;
            }
            if (!isKeyword("null"))
                fail(QStringLiteral("NULL bekleniyordu"));
            take();
            return raw + (negate ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        }
        // NOT after a field name is allowed only before LIKE or IN, so "x not = 1" is refused.
        bool negate = false;
        if (isKeyword("not")) {
            take();
            negate = true;
            if (!isKeyword("like") && !isKeyword("in"))
                fail(QStringLiteral("LIKE ya da IN bekleniyordu"));
        }
        if (isKeyword("like")) {
            take();
            if (peek().kind != Tok::Text)
                fail(QStringLiteral("LIKE için tırnak içinde metin bekleniyordu"));
            // The pattern is bound as typed (folded in case-insensitive mode), so % and _ keep
            // their SQL meaning; only a quoted text is accepted.
            const QString pattern = take().text;
            m_values << (m_ci ? TurkishFold::fold(pattern) : pattern);
            return col + (negate ? QStringLiteral(" NOT LIKE ?") : QStringLiteral(" LIKE ?"));
        }
        if (isKeyword("in")) {
            take();
            if (peek().kind != Tok::LParen)
                fail(QStringLiteral("'(' bekleniyordu"));
            take();
            QStringList marks;
            // At least one value is required, since "x in ()" finds no literal. Each value is
            // converted for the field and bound in order: "n in (1, '2')" binds 1 and 2 for an
            // Integer field.
            for (;;) {
                QVariant v;
                bool isText = false;
                if (!literal(&v, &isText))
                    fail(QStringLiteral("IN listesinde NULL kullanılamaz"));
                m_values << convert(f, v, isText);
                marks << QStringLiteral("?");
                if (peek().kind == Tok::Comma) {
                    take();
                    continue;
                }
                break;
            }
            if (peek().kind != Tok::RParen)
                fail(QStringLiteral("')' bekleniyordu"));
            take();
            return col + (negate ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
                   marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        if (peek().kind != Tok::Op)
            fail(QStringLiteral("karşılaştırma işleci bekleniyordu (=, <>, <, >, <=, >=, like)"));
        const QString op = take().text;
        QVariant v;
        bool isText = false;
        // "x = null" and "x <> null" become IS NULL and IS NOT NULL, because SQL's = NULL is never
        // true; other operators with NULL are refused.
        if (!literal(&v, &isText)) {
            if (op == QLatin1String("="))
                return raw + QStringLiteral(" IS NULL");
            if (op == QLatin1String("<>"))
                return raw + QStringLiteral(" IS NOT NULL");
            fail(QStringLiteral("NULL ile yalnız = ya da <> kullanılabilir"));
        }
        // An empty text with = also matches NULL: it binds "" and yields "(x = ? OR x IS NULL)".
        // <> with an empty text gets no such widening.
        if (isText && v.toString().isEmpty() && op == QLatin1String("=")) {
            m_values << QStringLiteral("");
            return QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(raw);
        }
        m_values << convert(f, v, isText);
        // Each comparison appends one value for each ? it writes, which keeps m_values in
        // placeholder order.
        return col + QLatin1Char(' ') + op + QStringLiteral(" ?");
    }

    QString m_text;
    QList<Token> m_tokens;
    const QList<FieldDef>& m_fields;
    // Whether text columns and text values are folded for case-insensitive matching.
    bool m_ci;
    SqlEngine m_engine;
    // Index of the next token to read; only field() moves it back.
    int m_pos = 0;
    QVariantList m_values;
};

} // namespace

FilterParser::Result FilterParser::parse(const QString& text, const QList<FieldDef>& fields,
                                         bool caseInsensitive, SqlEngine engine) {
    // Empty or blank text gives a default-constructed Result: no condition and no values.
    if (text.trimmed().isEmpty())
        return {};
    return Parser(text, fields, caseInsensitive, engine).run();
}
