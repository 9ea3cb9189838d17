/*
 * Turns report expression text into an immutable syntax tree and evaluates it against a
 * ReportExpressionContext. parse trims the text and first tries a whole Data set."Field" pattern.
 * Otherwise Lexer turns the text into tokens that end with an End token, and Parser builds Node
 * trees by recursive descent. While parsing, Parser adds each aggregate call to a list that the
 * expression keeps, and Aggregate nodes point into that list. evaluate walks the tree with a fresh
 * Evaluator, which asks the context for fields, variables and aggregate values and reports every
 * problem as a failed ReportValue rather than stopping. The number and text conversion helpers at
 * the end serve both comparison and output.
 */
#include "ReportExpression.h"
#include "ReportText.h"

#include "ReportValueFormatter.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

// ---------------------------------------------------------------------------------------
// Syntax tree

struct ReportExpression::Node {
    enum class Type { Const, Field, Variable, Unary, Binary, Call, Aggregate };
    Type type = Type::Const;
    QVariant value; // Const
    QString name;   // Field: data set; Variable/Call: name; Unary/Binary: operator
    QString field;  // Field
    // Unary nodes have one child and Binary nodes two, with the left operand first. Call nodes
    // hold their arguments in order. Aggregate nodes have no children: their argument lives in the
    // ReportAggregateCall.
    std::vector<std::shared_ptr<const Node>> children;
    // A raw pointer into the ReportAggregateCall list created by parse; it stays usable only while
    // the expression that owns that list is alive.
    const ReportAggregateCall* aggregate = nullptr;
};

using NodePtr = std::shared_ptr<const ReportExpression::Node>;
using Node = ReportExpression::Node;

namespace {

using ReportText::tr;

// ---------------------------------------------------------------------------------------
// Tokens

struct Token {
    // On success, End is always the last token in the list, and the parser relies on that to stop.
    enum class Type { End, Number, String, Field, Variable, Ident, Op, LParen, RParen, Comma };
    Type type = Type::End;
    QString text;  // identifier, operator, string, variable name, data set
    QString field; // Field
    double number = 0;
    int pos = 0;
};

bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
// '#' and digits are allowed after the first character, so "No#1" lexes as one identifier.
bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

class Lexer {
public:
    explicit Lexer(const QString& text) : m_text(text) {}

    // Scans from left to right and returns false with a message at the first character it cannot
    // lex, leaving `out` partly filled. The order of the checks matters: an angle reference is
    // tried before '<' is read as an operator, so "< Net Total >" becomes the variable "Net
    // Total", while "a < 5" falls through to the operator.
    bool tokenize(QList<Token>* out, QString* error) {
        while (true) {
            skipSpace();
            Token t;
            t.pos = m_pos;
            if (m_pos >= m_text.size()) {
                out->append(t);
                return true;
            }
            const QChar c = m_text[m_pos];
            if (c == QLatin1Char('<') && angleReference(&t)) {
                out->append(t);
                continue;
            }
            if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < m_text.size() &&
                                m_text[m_pos + 1].isDigit())) {
                int end = m_pos;
                while (end < m_text.size() &&
                       (m_text[end].isDigit() || m_text[end] == QLatin1Char('.')))
                    ++end;
                bool ok = false;
                t.type = Token::Type::Number;
                t.number = m_text.mid(m_pos, end - m_pos).toDouble(&ok);
                if (!ok) {
                    *error = tr("Geçersiz sayı: ") + m_text.mid(m_pos, end - m_pos);
                    return false;
                }
                m_pos = end;
                out->append(t);
                continue;
            }
            // Either quote character starts a string, and a doubled quote inside it stands for one
            // quote: 'It''s' gives It's. Reaching the end of the text before the closing quote is
            // an error.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                QString s;
                int i = m_pos + 1;
                bool closed = false;
                while (i < m_text.size()) {
                    if (m_text[i] == c) {
                        if (i + 1 < m_text.size() && m_text[i + 1] == c) {
                            s += c;
                            i += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    s += m_text[i++];
                }
                if (!closed) {
                    *error = tr("Kapanmayan tırnak");
                    return false;
                }
                // Name."Field" without angle brackets: a field of a data set.
                if (c == QLatin1Char('"') && !out->isEmpty() &&
                    out->last().type == Token::Type::Op && out->last().text == QLatin1String(".") &&
                    out->size() >= 2 && (*out)[out->size() - 2].type == Token::Type::Ident) {
                    out->removeLast();
                    Token ds = out->takeLast();
                    Token f;
                    f.type = Token::Type::Field;
                    f.text = ds.text;
                    f.field = s;
                    f.pos = ds.pos;
                    // Skips the closing quote.
                    m_pos = i + 1;
                    out->append(f);
                    continue;
                }
                t.type = Token::Type::String;
                t.text = s;
                m_pos = i + 1;
                out->append(t);
                continue;
            }
            // Keywords such as and, or, not, div, mod, true and false are lexed as plain
            // identifiers, and the parser tells them apart without regard to case.
            if (isIdentStart(c)) {
                int end = m_pos;
                while (end < m_text.size() && isIdentPart(m_text[end]))
                    ++end;
                t.type = Token::Type::Ident;
                t.text = m_text.mid(m_pos, end - m_pos);
                m_pos = end;
                out->append(t);
                continue;
            }
            if (c == QLatin1Char('(')) {
                t.type = Token::Type::LParen;
            } else if (c == QLatin1Char(')')) {
                t.type = Token::Type::RParen;
            } else if (c == QLatin1Char(',')) {
                t.type = Token::Type::Comma;
            } else {
                // Two-character operators come before their one-character prefixes, so "<=" is not
                // split into "<" and "=". "!=" is stored as "<>", so the parser and the evaluator
                // only ever see one spelling of inequality.
                static const QStringList ops = {
                    QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                    QStringLiteral("!="), QStringLiteral("+"),  QStringLiteral("-"),
                    QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("="),
                    QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral(".")};
                bool found = false;
                for (const QString& op : ops) {
                    if (QStringView(m_text).mid(m_pos).startsWith(op)) {
                        t.type = Token::Type::Op;
                        t.text = op == QLatin1String("!=") ? QStringLiteral("<>") : op;
                        m_pos += int(op.size());
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    *error = tr("Beklenmeyen karakter: ") + c;
                    return false;
                }
                out->append(t);
                continue;
            }
            // Only '(', ')' and ',' reach this point, and each one consumes a single character.
            ++m_pos;
            out->append(t);
        }
    }

private:
    void skipSpace() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // <Data set."Field"> or <Variable>.
    bool angleReference(Token* t) {
        // Anchored with \G at m_pos, so it only matches at the current position. <Orders .
        // "Amount"> gives data set "Orders" and field "Amount". The data set name may contain
        // spaces but not angle brackets or quotes, and trimmed() removes padding around it.
        static const QRegularExpression field(
            QStringLiteral(R"RX(\G<([^<>"]+?)\s*\.\s*"([^"]*)"\s*>)RX"));
        // A variable name starts with a letter or underscore and may go on with letters, digits,
        // _, #, spaces and dots. Because the match is lazy, trailing spaces before '>' are
        // dropped. Quotes are not allowed here, so field references cannot match this pattern.
        static const QRegularExpression var(
            QStringLiteral(R"RX(\G<\s*([\p{L}_][\p{L}\p{N}_# .]*?)\s*>)RX"));
        QRegularExpressionMatch m = field.match(m_text, m_pos);
        if (m.hasMatch()) {
            t->type = Token::Type::Field;
            t->text = m.captured(1).trimmed();
            t->field = m.captured(2);
            m_pos = int(m.capturedEnd());
            return true;
        }
        m = var.match(m_text, m_pos);
        if (m.hasMatch()) {
            t->type = Token::Type::Variable;
            t->text = m.captured(1).trimmed();
            m_pos = int(m.capturedEnd());
            return true;
        }
        return false;
    }

    // A reference to the caller's string. parse passes a local string that outlives tokenize.
    const QString& m_text;
    int m_pos = 0;
};

// ---------------------------------------------------------------------------------------
// Parser (precedence: or < and < not < comparison < + - < * / div mod < unary -)

class Parser {
public:
    // Recursive descent. Each parse step returns null on failure after fail has recorded a
    // message, and every caller passes that null upward. Each successfully parsed aggregate call
    // is appended to `aggregates`.
    Parser(const QList<Token>& tokens, QList<std::shared_ptr<ReportAggregateCall>>* aggregates)
        : m_tokens(tokens), m_aggregates(aggregates) {}

    // Tokens left over after a complete expression are an error: "1 2" reports "2". A recorded
    // error always wins over a returned node.
    NodePtr parseAll(QString* error) {
        NodePtr n = parseOr();
        if (n && peek().type != Token::Type::End)
            fail(tr("Fazla ifade: ") + tokenText(peek()));
        if (!m_error.isEmpty()) {
            *error = m_error;
            return nullptr;
        }
        return n;
    }

private:
    // Clamped to the last token, so reading past the end keeps returning End. This needs a
    // non-empty list, which tokenize guarantees.
    const Token& peek() const { return m_tokens[qMin(m_index, int(m_tokens.size()) - 1)]; }
    // Never moves past the End token, so repeated take() calls at the end all return End.
    Token take() {
        Token t = peek();
        if (m_index < m_tokens.size() - 1)
            ++m_index;
        return t;
    }
    bool isWord(const Token& t, const char* word) const {
        return t.type == Token::Type::Ident &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const Token& t, const char* op) const {
        return t.type == Token::Type::Op && t.text == QLatin1String(op);
    }
    static QString tokenText(const Token& t) {
        switch (t.type) {
        case Token::Type::End:
            return tr("ifade sonu");
        case Token::Type::LParen:
            return QStringLiteral("(");
        case Token::Type::RParen:
            return QStringLiteral(")");
        case Token::Type::Comma:
            return QStringLiteral(",");
        case Token::Type::Number:
            return QString::number(t.number);
        default:
            return t.text;
        }
    }
    // Keeps only the first message, because callers further out may fail again as the error
    // unwinds, and the innermost cause is the useful one.
    NodePtr fail(const QString& message) {
        if (m_error.isEmpty())
            m_error = message;
        return nullptr;
    }
    static NodePtr binary(const QString& op, NodePtr l, NodePtr r) {
        auto n = std::make_shared<Node>();
        n->type = Node::Type::Binary;
        n->name = op;
        n->children = {std::move(l), std::move(r)};
        return n;
    }

    // or and xor share the lowest level and group to the left: "a or b xor c" is (a or b) xor c.
    // The operator is lowercased because the evaluator matches it in lowercase.
    NodePtr parseOr() {
        NodePtr l = parseAnd();
        while (l && (isWord(peek(), "or") || isWord(peek(), "xor"))) {
            const QString op = take().text.toLower();
            NodePtr r = parseAnd();
            if (!r)
                return nullptr;
            l = binary(op, l, r);
        }
        return l;
    }
    NodePtr parseAnd() {
        NodePtr l = parseNot();
        while (l && isWord(peek(), "and")) {
            take();
            NodePtr r = parseNot();
            if (!r)
                return nullptr;
            l = binary(QStringLiteral("and"), l, r);
        }
        return l;
    }
    // not binds looser than comparison, so "not a = b" means not (a = b). Recursing allows "not
    // not x".
    NodePtr parseNot() {
        if (isWord(peek(), "not")) {
            take();
            NodePtr c = parseNot();
            if (!c)
                return nullptr;
            auto n = std::make_shared<Node>();
            n->type = Node::Type::Unary;
            n->name = QStringLiteral("not");
            n->children = {c};
            return n;
        }
        return parseComparison();
    }
    // Comparisons group to the left: "1 < 2 < 3" compares the Bool result of 1 < 2 with 3.
    NodePtr parseComparison() {
        NodePtr l = parseAdditive();
        while (l) {
            const Token& t = peek();
            if (t.type == Token::Type::Op &&
                (t.text == QLatin1String("=") || t.text == QLatin1String("<>") ||
                 t.text == QLatin1String("<") || t.text == QLatin1String(">") ||
                 t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
                const QString op = take().text;
                NodePtr r = parseAdditive();
                if (!r)
                    return nullptr;
                l = binary(op, l, r);
            } else {
                break;
            }
        }
        return l;
    }
    NodePtr parseAdditive() {
        NodePtr l = parseMultiplicative();
        while (l && (isOp(peek(), "+") || isOp(peek(), "-"))) {
            const QString op = take().text;
            NodePtr r = parseMultiplicative();
            if (!r)
                return nullptr;
            l = binary(op, l, r);
        }
        return l;
    }
    // div and mod are words, matched without regard to case and lowercased for the evaluator.
    NodePtr parseMultiplicative() {
        NodePtr l = parseUnary();
        while (l && (isOp(peek(), "*") || isOp(peek(), "/") || isWord(peek(), "div") ||
                     isWord(peek(), "mod"))) {
            const QString op = take().text.toLower();
            NodePtr r = parseUnary();
            if (!r)
                return nullptr;
            l = binary(op, l, r);
        }
        return l;
    }
    // Unary plus returns its operand unchanged. Minus nests: "--5" is Unary(-, Unary(-, 5)).
    NodePtr parseUnary() {
        if (isOp(peek(), "-") || isOp(peek(), "+")) {
            const QString op = take().text;
            NodePtr c = parseUnary();
            if (!c)
                return nullptr;
            if (op == QLatin1String("+"))
                return c;
            auto n = std::make_shared<Node>();
            n->type = Node::Type::Unary;
            n->name = QStringLiteral("-");
            n->children = {c};
            return n;
        }
        return parsePrimary();
    }
    NodePtr parsePrimary() {
        // The token is consumed before the switch, so the default error message names the token
        // that was found there.
        const Token t = take();
        auto n = std::make_shared<Node>();
        switch (t.type) {
        case Token::Type::Number:
            n->type = Node::Type::Const;
            // Whole numbers below 1e15 become qint64 constants so that integer arithmetic stays
            // integral: "3.0" gives qint64 3, while "2.5" stays a double.
            if (t.number == std::floor(t.number) && std::fabs(t.number) < 1e15)
                n->value = qint64(t.number);
            else
                n->value = t.number;
            return n;
        case Token::Type::String:
            n->type = Node::Type::Const;
            n->value = t.text;
            return n;
        case Token::Type::Field:
            n->type = Node::Type::Field;
            n->name = t.text;
            n->field = t.field;
            return n;
        case Token::Type::Variable:
            n->type = Node::Type::Variable;
            n->name = t.text;
            return n;
        // Parentheses build no node of their own; the inner tree is returned as it is.
        case Token::Type::LParen: {
            NodePtr inner = parseOr();
            if (!inner)
                return nullptr;
            if (take().type != Token::Type::RParen)
                return fail(tr("\")\" bekleniyordu"));
            return inner;
        }
        // An identifier followed by "(" is a call. Any other bare word that is not true, false,
        // date, now or time becomes a Variable, e.g. "Page".
        case Token::Type::Ident: {
            if (isWord(t, "true") || isWord(t, "false")) {
                n->type = Node::Type::Const;
                n->value = isWord(t, "true");
                return n;
            }
            if (peek().type == Token::Type::LParen) {
                take();
                return parseCall(t.text);
            }
            // Date, Now and Time are functions also without parentheses.
            if (isWord(t, "date") || isWord(t, "now") || isWord(t, "time")) {
                n->type = Node::Type::Call;
                n->name = t.text.toLower();
                return n;
            }
            n->type = Node::Type::Variable;
            n->name = t.text;
            return n;
        }
        default:
            return fail(tr("Beklenmeyen: ") + tokenText(t));
        }
    }

    // The "(" has already been consumed. Aggregate names are diverted before any arguments are
    // read. Other names are lowercased so that UpperCase and uppercase match alike, and "f()"
    // gives a call with no children. The function name is not checked here; an unknown name only
    // fails at evaluation.
    NodePtr parseCall(const QString& name) {
        static const QHash<QString, ReportAggregateCall::Function> aggregates = {
            {QStringLiteral("sum"), ReportAggregateCall::Function::Sum},
            {QStringLiteral("avg"), ReportAggregateCall::Function::Avg},
            {QStringLiteral("min"), ReportAggregateCall::Function::Min},
            {QStringLiteral("max"), ReportAggregateCall::Function::Max},
            {QStringLiteral("count"), ReportAggregateCall::Function::Count}};
        const auto agg = aggregates.constFind(name.toLower());
        if (agg != aggregates.cend())
            return parseAggregate(*agg, name);

        auto n = std::make_shared<Node>();
        n->type = Node::Type::Call;
        n->name = name.toLower();
        if (peek().type == Token::Type::RParen) {
            take();
            return n;
        }
        while (true) {
            NodePtr arg = parseOr();
            if (!arg)
                return nullptr;
            n->children.push_back(arg);
            const Token sep = take();
            if (sep.type == Token::Type::RParen)
                break;
            if (sep.type != Token::Type::Comma)
                return fail(tr("\",\" ya da \")\" bekleniyordu"));
        }
        return n;
    }

    // SUM(expr[, band[, flags]]) and COUNT(band[, flags]): the band is a plain name.
    NodePtr parseAggregate(ReportAggregateCall::Function f, const QString& name) {
        auto call = std::make_shared<ReportAggregateCall>();
        call->function = f;
        if (f != ReportAggregateCall::Function::Count) {
            // The argument is its own expression, parsed from the tokens up to its end.
            NodePtr arg = parseOr();
            if (!arg)
                return nullptr;
            // The argument becomes its own expression around the parsed subtree. Aggregates nested
            // inside it are still added to this parser's list.
            call->argument = std::make_shared<ReportExpression>(ReportExpression::fromNode(arg));
            if (peek().type == Token::Type::Comma)
                take();
            else if (peek().type != Token::Type::RParen)
                return fail(tr("\",\" ya da \")\" bekleniyordu"));
        }
        if (peek().type == Token::Type::Ident) {
            call->bandName = take().text;
            if (peek().type == Token::Type::Comma) {
                take();
                const Token flags = take();
                if (flags.type != Token::Type::Number)
                    return fail(name + tr(": seçenek sayı olmalı"));
                // Flags are truncated to int: 1.7 gives 1.
                call->flags = int(flags.number);
            }
        }
        if (take().type != Token::Type::RParen)
            return fail(tr("\")\" bekleniyordu"));
        // The call is added only once the whole call has parsed, so failed calls leave no entry in
        // the list.
        m_aggregates->append(call);
        auto n = std::make_shared<Node>();
        n->type = Node::Type::Aggregate;
        // Uppercased, so error messages name the aggregate as SUM, COUNT and so on.
        n->name = name.toUpper();
        n->aggregate = call.get();
        return n;
    }

    const QList<Token>& m_tokens;
    QList<std::shared_ptr<ReportAggregateCall>>* m_aggregates;
    int m_index = 0;
    QString m_error;
};

// ---------------------------------------------------------------------------------------
// Values

double parseNumberText(const QString& s, bool* ok) {
    // Tries the C-locale conversion first and then the same text with commas replaced by dots. So
    // " 12 " gives 12 and "85,50" gives 85.5, but "1.234,5" becomes "1.234.5" and fails. On
    // failure it returns 0 with ok false.
    QString t = s.trimmed();
    bool good = false;
    double v = t.toDouble(&good);
    if (!good) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        v = t.toDouble(&good);
    }
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

// Decides whether "+" concatenates instead of adding.
bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar ||
           v.typeId() == QMetaType::QByteArray;
}

// Null is false, Bool is its own value and numbers are true when non-zero. Anything else is true
// when its text is non-empty and not "false" in any case, so the text "0" counts as true.
bool truthy(const QVariant& v) {
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (ReportExpression::isNumber(v))
        return ReportExpression::toNumber(v) != 0;
    const QString s = v.toString();
    return !s.isEmpty() && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

// Bool counts as integral here. UShort, Long and ULong are numbers for isNumber but not integral
// here, so they go through double arithmetic.
bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Returns -1, 0 or 1 for numbers and dates, and the sign of QString::compare for texts. Null acts
// as 0 against a number, so null = 0 is true, but two nulls are compared as empty texts and are
// equal. Number-like text against a number compares numerically: 5 = '5,0' is true. Null against
// 'abc' falls through to comparing "" with "abc", which is negative.
int compareValues(const QVariant& a, const QVariant& b, const QLocale& locale) {
    const bool an = ReportExpression::isNumber(a) || a.isNull();
    const bool bn = ReportExpression::isNumber(b) || b.isNull();
    if (an && bn && !(a.isNull() && b.isNull())) {
        const double x = ReportExpression::toNumber(a), y = ReportExpression::toNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const bool ad = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime;
    const bool bd = b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime;
    if (ad && bd) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A text that reads as a number compares with a number as a number.
    if (an || bn) {
        bool okA = true, okB = true;
        const double x = an ? ReportExpression::toNumber(a) : parseNumberText(a.toString(), &okA);
        const double y = bn ? ReportExpression::toNumber(b) : parseNumberText(b.toString(), &okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Both sides are turned into text, so a double is compared in its locale form.
    const QString x = ReportExpression::toText(a, locale), y = ReportExpression::toText(b, locale);
    return x.compare(y);
}

// Holds references to the context and the locale for the length of one evaluation. The first
// failing operand's failure is returned unchanged.
class Evaluator {
public:
    Evaluator(const ReportExpressionContext& context, const QLocale& locale)
        : m_context(context), m_locale(locale) {}

    ReportValue eval(const Node& n) const {
        switch (n.type) {
        case Node::Type::Const:
            return {n.value, {}};
        case Node::Type::Field: {
            QVariant v;
            QString error;
            // The context's own message is preferred. Without one, the message names the data set
            // and field joined by a dot.
            if (!m_context.parsedFieldValue(n.name, n.field, &v, &error))
                return ReportValue::failure(error.isEmpty() ? tr("Bilinmeyen alan: ") + n.name +
                                                                  QLatin1Char('.') + n.field
                                                            : error);
            return {v, {}};
        }
        case Node::Type::Variable: {
            QVariant v;
            if (!m_context.variableValue(n.name, &v))
                return ReportValue::failure(tr("Bilinmeyen değişken: ") + n.name);
            return {v, {}};
        }
        case Node::Type::Aggregate: {
            QVariant v;
            if (!m_context.aggregateValue(n.aggregate, &v))
                return ReportValue::failure(n.name + tr(" burada hesaplanamaz"));
            return {v, {}};
        }
        case Node::Type::Unary: {
            const ReportValue c = eval(*n.children[0]);
            if (!c.ok())
                return c;
            if (n.name == QLatin1String("not"))
                return {!truthy(c.value), {}};
            bool ok = false;
            const double v = number(c.value, &ok);
            if (!ok)
                return ReportValue::failure(tr("Sayı bekleniyordu: ") + c.value.toString());
            // Integers stay integers: -(5) gives qint64 -5 and -(2.5) gives -2.5. Number-like text
            // such as '3,5' gives -3.5.
            return {isIntegral(c.value) ? QVariant(-c.value.toLongLong()) : QVariant(-v), {}};
        }
        case Node::Type::Binary:
            return binary(n);
        case Node::Type::Call:
            return call(n);
        }
        return ReportValue::failure(tr("Geçersiz ifade"));
    }

private:
    // Unlike toNumber, null counts here as a valid 0, so null + 1 gives 1.0.
    static double number(const QVariant& v, bool* ok) {
        if (v.isNull()) {
            *ok = true;
            return 0;
        }
        if (ReportExpression::isNumber(v)) {
            *ok = true;
            return ReportExpression::toNumber(v);
        }
        return parseNumberText(v.toString(), ok);
    }

    // The left operand is evaluated first, and and/or stop early. "false and 1/0" gives false
    // without a division-by-zero failure, and the result of and/or is always a Bool.
    ReportValue binary(const Node& n) const {
        const QString& op = n.name;
        const ReportValue l = eval(*n.children[0]);
        if (!l.ok())
            return l;
        if (op == QLatin1String("and") && !truthy(l.value))
            return {false, {}};
        if (op == QLatin1String("or") && truthy(l.value))
            return {true, {}};
        const ReportValue r = eval(*n.children[1]);
        if (!r.ok())
            return r;
        if (op == QLatin1String("and") || op == QLatin1String("or"))
            return {truthy(r.value), {}};
        if (op == QLatin1String("xor"))
            return {truthy(l.value) != truthy(r.value), {}};
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") ||
            op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=")) {
            const int c = compareValues(l.value, r.value, m_locale);
            bool res = false;
            if (op == QLatin1String("="))
                res = c == 0;
            else if (op == QLatin1String("<>"))
                res = c != 0;
            else if (op == QLatin1String("<"))
                res = c < 0;
            else if (op == QLatin1String(">"))
                res = c > 0;
            else if (op == QLatin1String("<="))
                res = c <= 0;
            else
                res = c >= 0;
            return {res, {}};
        }
        // "+" concatenates when either side is text: 'No ' + 5 gives "No 5", and '1' + 2 gives
        // "12", not 3.
        if (op == QLatin1String("+") && (isText(l.value) || isText(r.value)))
            return {ReportExpression::toText(l.value, m_locale) +
                        ReportExpression::toText(r.value, m_locale),
                    {}};
        bool okL = false, okR = false;
        const double x = number(l.value, &okL);
        const double y = number(r.value, &okR);
        // The message names the left operand when it is the one that failed, otherwise the right.
        if (!okL || !okR)
            return ReportValue::failure(tr("Sayı bekleniyordu: ") +
                                        (okL ? r.value : l.value).toString());
        // Integer arithmetic is used only when both sides are integral: 7 * 3 gives qint64 21,
        // while 2 + 2.5 gives 4.5.
        const bool ints = isIntegral(l.value) && isIntegral(r.value);
        if (op == QLatin1String("+"))
            return {ints ? QVariant(l.value.toLongLong() + r.value.toLongLong()) : QVariant(x + y),
                    {}};
        if (op == QLatin1String("-"))
            return {ints ? QVariant(l.value.toLongLong() - r.value.toLongLong()) : QVariant(x - y),
                    {}};
        if (op == QLatin1String("*"))
            return {ints ? QVariant(l.value.toLongLong() * r.value.toLongLong()) : QVariant(x * y),
                    {}};
        // Only /, div and mod reach this point, because the other operators have already returned.
        if (y == 0)
            return ReportValue::failure(tr("Sıfıra bölme"));
        // "/" always gives a double: 7 / 2 is 3.5. div truncates toward zero, so -7 div 2 is -3.
        // mod truncates both operands and keeps the dividend's sign, so 7.9 mod 3 is 1 and -7 mod
        // 3 is -1.
        if (op == QLatin1String("/"))
            return {x / y, {}};
        if (op == QLatin1String("div"))
            return {qint64(std::trunc(x / y)), {}};
        return {qint64(std::fmod(std::trunc(x), std::trunc(y))), {}}; // mod
    }

    ReportValue argCountError(const Node& n) const {
        return ReportValue::failure(n.name + tr(": bağımsız değişken sayısı yanlış"));
    }

    // iif evaluates its condition and then only the chosen branch, so the other branch may be
    // unknown or fail without effect. Every other function evaluates all its arguments first, from
    // left to right, and stops at the first failure. Each function then checks its own argument
    // count.
    ReportValue call(const Node& n) const {
        const QString& f = n.name;
        const auto argc = n.children.size();
        if (f == QLatin1String("iif")) {
            if (argc != 3)
                return argCountError(n);
            const ReportValue c = eval(*n.children[0]);
            if (!c.ok())
                return c;
            return eval(*n.children[truthy(c.value) ? 1 : 2]);
        }
        QVariantList args;
        for (const NodePtr& child : n.children) {
            const ReportValue v = eval(*child);
            if (!v.ok())
                return v;
            args << v.value;
        }
        // Case conversion uses this Turkish locale rather than m_locale.
        const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        auto text = [&](int i) { return ReportExpression::toText(args[i], m_locale); };
        auto num = [&](int i, bool* ok) { return number(args[i], ok); };
        bool ok = true;
        if (f == QLatin1String("uppercase") || f == QLatin1String("ansiuppercase")) {
            if (argc != 1)
                return argCountError(n);
            return {turkish.toUpper(text(0)), {}};
        }
        if (f == QLatin1String("lowercase") || f == QLatin1String("ansilowercase")) {
            if (argc != 1)
                return argCountError(n);
            return {turkish.toLower(text(0)), {}};
        }
        if (f == QLatin1String("trim")) {
            if (argc != 1)
                return argCountError(n);
            return {text(0).trimmed(), {}};
        }
        if (f == QLatin1String("length")) {
            if (argc != 1)
                return argCountError(n);
            return {qint64(text(0).size()), {}};
        }
        if (f == QLatin1String("copy")) {
            if (argc != 3)
                return argCountError(n);
            // Arguments are read only after the first one succeeds, so `ok` reflects whichever
            // conversion failed first.
            const double start = num(1, &ok);
            const double count = ok ? num(2, &ok) : 0;
            if (!ok)
                return ReportValue::failure(tr("Copy: sayı bekleniyordu"));
            const QString s = text(0);
            // Start is 1-based: Copy('Report', 2, 3) gives "epo". A start below 1 counts as 1, and
            // a start past the end or a count of 0 or less gives empty text.
            const int from = qMax(1, int(start)) - 1;
            if (from >= s.size() || count <= 0)
                return {QString(), {}};
            return {s.mid(from, int(count)), {}};
        }
        if (f == QLatin1String("pos")) {
            if (argc != 2)
                return argCountError(n);
            // Pos(sub, s) is 1-based and gives 0 when sub is not found: Pos('p', 'Report') gives
            // 3.
            return {qint64(text(1).indexOf(text(0)) + 1), {}};
        }
        if (f == QLatin1String("formatfloat")) {
            if (argc != 2)
                return argCountError(n);
            const double v = num(1, &ok);
            if (!ok)
                return ReportValue::failure(tr("FormatFloat: sayı bekleniyordu"));
            // The format string comes first and the number second.
            return {ReportValueFormatter::formatFloat(text(0), v, m_locale), {}};
        }
        if (f == QLatin1String("format")) {
            if (argc != 2)
                return argCountError(n);
            return {ReportValueFormatter::formatPercent(text(0), args[1], m_locale), {}};
        }
        if (f == QLatin1String("formatdatetime")) {
            if (argc != 2)
                return argCountError(n);
            QDateTime dt = args[1].toDateTime();
            // A date alone becomes midnight of that day so the formatter always gets a date with a
            // time.
            if (args[1].typeId() == QMetaType::QDate)
                dt = QDateTime(args[1].toDate(), QTime(0, 0));
            return {ReportValueFormatter::formatDateTime(text(0), dt), {}};
        }
        if (f == QLatin1String("inttostr") || f == QLatin1String("floattostr") ||
            f == QLatin1String("vartostr") || f == QLatin1String("str")) {
            if (argc != 1)
                return argCountError(n);
            if (f == QLatin1String("inttostr")) {
                const double v = num(0, &ok);
                if (!ok)
                    return ReportValue::failure(tr("IntToStr: sayı bekleniyordu"));
                // Truncates toward zero: IntToStr(3.9) gives "3". The other conversions use toText
                // with m_locale, so 2.5 shows with that locale's decimal mark.
                return {QString::number(qint64(v)), {}};
            }
            return {text(0), {}};
        }
        if (f == QLatin1String("strtofloat") || f == QLatin1String("strtoint") ||
            f == QLatin1String("val")) {
            if (argc != 1)
                return argCountError(n);
            const double v = num(0, &ok);
            if (!ok)
                return ReportValue::failure(tr("Sayıya çevrilemedi: ") + text(0));
            // StrToInt truncates, so '12,7' gives 12. StrToFloat and Val keep the double.
            return {f == QLatin1String("strtoint") ? QVariant(qint64(v)) : QVariant(v), {}};
        }
        if (f == QLatin1String("round") || f == QLatin1String("trunc") ||
            f == QLatin1String("abs") || f == QLatin1String("int") || f == QLatin1String("frac")) {
            if (argc != 1)
                return argCountError(n);
            const double v = num(0, &ok);
            if (!ok)
                return ReportValue::failure(n.name + tr(": sayı bekleniyordu"));
            if (f == QLatin1String("round"))
                return {qint64(std::nearbyint(v)), {}}; // banker's rounding as Delphi
            if (f == QLatin1String("trunc") || f == QLatin1String("int"))
                return {qint64(std::trunc(v)), {}};
            if (f == QLatin1String("frac"))
                return {v - std::trunc(v), {}};
            // Abs keeps integers integral and turns everything else into a double.
            return {isIntegral(args[0]) ? QVariant(qAbs(args[0].toLongLong()))
                                        : QVariant(std::fabs(v)),
                    {}};
        }
        if (f == QLatin1String("date") || f == QLatin1String("now") || f == QLatin1String("time")) {
            QVariant now;
            // A Now variable from the context takes the place of the clock, so Date, Time and Now
            // all follow it.
            if (!m_context.variableValue(QStringLiteral("Now"), &now))
                now = QDateTime::currentDateTime();
            const QDateTime dt = now.toDateTime();
            if (f == QLatin1String("date"))
                return {dt.date(), {}};
            if (f == QLatin1String("time"))
                return {dt.time(), {}};
            return {dt, {}};
        }
        return ReportValue::failure(tr("Bilinmeyen işlev: ") + n.name);
    }

    const ReportExpressionContext& m_context;
    const QLocale& m_locale;
};

// Walks the tree depth-first, so calls are listed in left-to-right order. It does not enter an
// aggregate's own argument because aggregate nodes have no children, but nested calls are already
// in the expression's list.
void collect(const Node& n, QList<const ReportAggregateCall*>* out) {
    if (n.type == Node::Type::Aggregate)
        out->append(n.aggregate);
    for (const NodePtr& c : n.children)
        collect(*c, out);
}

} // namespace

// ---------------------------------------------------------------------------------------

ReportExpression::ReportExpression() = default;
ReportExpression::~ReportExpression() = default;
ReportExpression::ReportExpression(const ReportExpression&) = default;
ReportExpression& ReportExpression::operator=(const ReportExpression&) = default;

// Wraps an existing subtree with no text, no error and no aggregate list of its own. Parser uses
// it for aggregate arguments.
ReportExpression ReportExpression::fromNode(std::shared_ptr<const Node> root) {
    ReportExpression e;
    e.m_root = std::move(root);
    return e;
}

// Never stops on bad input: a failure leaves m_root null and the message in m_error, which
// evaluate returns. The untrimmed text is kept as it was given.
ReportExpression ReportExpression::parse(const QString& text) {
    ReportExpression e;
    e.m_text = text;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        e.m_error = QString::fromUtf8("Boş ifade");
        return e;
    }
    // A whole expression of the form Data set."Field" (names with spaces, no brackets).
    static const QRegularExpression bareField(
        QStringLiteral(R"RX(^<?([^<>"\[\]'()+*/=,]+?)\s*\.\s*"([^"]*)">?$)RX"));
    const QRegularExpressionMatch m = bareField.match(trimmed);
    if (m.hasMatch()) {
        auto n = std::make_shared<Node>();
        n->type = Node::Type::Field;
        n->name = m.captured(1).trimmed();
        n->field = m.captured(2);
        e.m_root = n;
        return e;
    }
    QList<Token> tokens;
    QString error;
    Lexer lexer(trimmed);
    if (!lexer.tokenize(&tokens, &error)) {
        e.m_error = error;
        return e;
    }
    // Created before parsing so the parser can append to it, and kept only when parsing succeeds.
    auto aggregates = std::make_shared<QList<std::shared_ptr<ReportAggregateCall>>>();
    Parser parser(tokens, aggregates.get());
    e.m_root = parser.parseAll(&error);
    if (!e.m_root) {
        e.m_error = error;
        return e;
    }
    e.m_aggregates = aggregates;
    return e;
}

ReportValue ReportExpression::evaluate(const ReportExpressionContext& context,
                                       const QLocale& locale) const {
    // An expression that failed to parse returns its stored parse error.
    if (!m_root)
        return ReportValue::failure(m_error);
    // A fresh Evaluator each time, so no state carries over from one evaluation to the next.
    return Evaluator(context, locale).eval(*m_root);
}

// Empty for failed or bare-field expressions.
QList<const ReportAggregateCall*> ReportExpression::aggregateCalls() const {
    QList<const ReportAggregateCall*> out;
    if (m_root)
        collect(*m_root, &out);
    return out;
}

// Bool, text and null are not numbers here, so the text "5" is not one.
bool ReportExpression::isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Null gives 0 with ok false, and Bool gives 1 or 0. Any other value is parsed from its text, so
// '1,5' gives 1.5.
double ReportExpression::toNumber(const QVariant& value, bool* ok) {
    if (isNumber(value)) {
        if (ok)
            *ok = true;
        return value.toDouble();
    }
    if (value.isNull()) {
        if (ok)
            *ok = false;
        return 0;
    }
    if (value.typeId() == QMetaType::Bool) {
        if (ok)
            *ok = true;
        return value.toBool() ? 1 : 0;
    }
    return parseNumberText(value.toString(), ok);
}

// Null gives empty text. Doubles use the locale's decimal mark, up to 15 significant digits and no
// group separators, so 1234.5 under a comma-decimal locale gives "1234,5". Integers go through
// toString without the locale. Dates always use the dd.MM.yyyy form.
QString ReportExpression::toText(const QVariant& value, const QLocale& locale) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}
