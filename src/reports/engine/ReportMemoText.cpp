/*
 * Splits a text object's text into literal parts and bracketed expression parts, then evaluates
 * them against a ReportExpressionContext. parse walks the text and uses closingBracket to find
 * where each expression ends. evaluate joins the literals with the formatted expression values,
 * prints errorMarker for each failed part and keeps the first error message. isConstant and
 * aggregateCalls read the same part list.
 */
#include "ReportMemoText.h"

#include "ReportValueFormatter.h"

namespace {

// Index of the "]" closing the "[" at `open`, or -1. Brackets nest; quoted texts are skipped.
int closingBracket(const QString& text, int open) {
    // Depth counts open brackets from `open` on; e.g. in "[SUM([X])]" it goes 1, 2, 1, 0, and the
    // outer ']' is returned.
    int depth = 0;
    QChar quote;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside a quoted text only the same quote character ends it, so a bracket written as '['
        // or "]" does not change the depth.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']') && --depth == 0)
            return i;
    }
    return -1;
}

bool isZero(const QVariant& v) {
    bool ok = false;
    const double d = ReportExpression::toNumber(v, &ok);
    // Both the conversion and isNumber must agree, so a value that isNumber rejects prints even
    // when it converts to 0.
    return ok && ReportExpression::isNumber(v) && d == 0;
}

} // namespace

QString ReportMemoText::errorMarker() {
    return QString::fromUtf8("#HATA");
}

ReportMemoText ReportMemoText::parse(const QString& text) {
    ReportMemoText m;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            literal += text.mid(i);
            break;
        }
        // An unclosed '[' makes the rest of the text, from the current position on, literal; e.g.
        // "a [b" gives one literal part "a [b".
        const int close = closingBracket(text, open);
        if (close < 0) {
            literal += text.mid(i);
            break;
        }
        literal += text.mid(i, open - i);
        // Pending literal text is stored as its own part before the expression, so parts keep
        // their order; e.g. "Katılım [COUNT(MasterData1,2)] Öğrenci" gives a literal, an
        // expression and a literal.
        if (!literal.isEmpty()) {
            Part p;
            p.literal = literal;
            m.m_parts << p;
            literal.clear();
        }
        Part p;
        p.isExpression = true;
        p.expression = ReportExpression::parse(text.mid(open + 1, close - open - 1));
        m.m_parts << p;
        i = close + 1;
    }
    if (!literal.isEmpty()) {
        Part p;
        p.literal = literal;
        m.m_parts << p;
    }
    return m;
}

ReportMemoText::Result ReportMemoText::evaluate(const ReportExpressionContext& context,
                                                const QString& displayFormat, bool hideZeros,
                                                const QLocale& locale) const {
    Result r;
    // The raw value is kept only when the whole text is one expression, so the caller can use the
    // value itself rather than its formatted text.
    const bool sole = m_parts.size() == 1 && m_parts[0].isExpression;
    for (const Part& p : m_parts) {
        if (!p.isExpression) {
            r.text += p.literal;
            continue;
        }
        const ReportValue v = p.expression.evaluate(context, locale);
        if (!v.ok()) {
            r.text += errorMarker();
            // Only the first failing expression supplies the error text; later failures still
            // print the marker in their place.
            if (!r.hasError) {
                r.hasError = true;
                r.error = QLatin1Char('[') + p.expression.text() + QStringLiteral("]: ") + v.error;
            }
            continue;
        }
        // soleValue is set before the zero check, so a zero hidden by hideZeros still comes back
        // as the raw value.
        if (sole)
            r.soleValue = v.value;
        if (hideZeros && isZero(v.value))
            continue;
        r.text += ReportValueFormatter::format(v.value, displayFormat, locale);
    }
    return r;
}

bool ReportMemoText::isConstant() const {
    for (const Part& p : m_parts)
        if (p.isExpression)
            return false;
    return true;
}

QList<const ReportAggregateCall*> ReportMemoText::aggregateCalls() const {
    QList<const ReportAggregateCall*> out;
    for (const Part& p : m_parts)
        if (p.isExpression)
            out << p.expression.aggregateCalls();
    return out;
}
