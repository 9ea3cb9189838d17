#pragma once

#include "ReportExpressionContext.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <memory>

class ReportExpression;

// An aggregate call inside an expression: SUM(expr[, band[, flags]]), AVG, MIN, MAX,
// COUNT(band[, flags]). Flags bit 2: running total, never reset.
struct ReportAggregateCall {
    enum class Function { Sum, Avg, Min, Max, Count };
    Function function = Function::Sum;
    std::shared_ptr<const ReportExpression> argument; // null for COUNT
    QString bandName;                                 // empty: the template's master band
    int flags = 0;
    bool running() const { return (flags & 2) != 0; }
};

// Result of evaluating an expression: a value, or an error text (Turkish).
struct ReportValue {
    QVariant value;
    QString error;
    bool ok() const { return error.isEmpty(); }
    static ReportValue failure(const QString& message) { return {QVariant(), message}; }
};

// The expressions of report texts:
//   fields  <Sorgu."Yuzde">, <Sınav Tanımları."SinavAdi"> (also without the angle brackets
//           when the whole expression is one field), variables Line, Line#, Page#,
//           TotalPages#, report variables (also as <Name>);
//   numbers 12, 2.5; strings 'it''s'; operators + - * / div mod, = <> < > <= >=,
//           and or not; parentheses;
//   functions Uppercase, Lowercase, Trim, Copy, Length, Pos, IIF, FormatFloat,
//           FormatDateTime, IntToStr, FloatToStr, StrToFloat, Round, Trunc, Abs, Date,
//           Now and the aggregates SUM/AVG/MIN/MAX/COUNT.
// "+" adds numbers and joins texts. Parsing never throws: a bad text gives an invalid
// expression with an error; evaluation errors come back in ReportValue.
class ReportExpression {
public:
    struct Node;

    ReportExpression();
    ~ReportExpression();
    ReportExpression(const ReportExpression&);
    ReportExpression& operator=(const ReportExpression&);

    static ReportExpression parse(const QString& text);

    bool isValid() const { return m_root != nullptr; }
    QString error() const { return m_error; }
    QString text() const { return m_text; }

    // `locale` gives the decimal separator of FormatFloat and number-to-text conversions.
    ReportValue evaluate(const ReportExpressionContext& context,
                         const QLocale& locale = QLocale(QLocale::Turkish, QLocale::Turkey)) const;

    // Aggregate calls of this expression, outermost first; pointers live as long as any
    // copy of this expression.
    QList<const ReportAggregateCall*> aggregateCalls() const;

    // Text of a value as a report prints it without a display format.
    static QString toText(const QVariant& value, const QLocale& locale);
    static bool isNumber(const QVariant& value);
    static double toNumber(const QVariant& value, bool* ok = nullptr);

    // An expression made of an already parsed tree (aggregate arguments).
    static ReportExpression fromNode(std::shared_ptr<const Node> root);

private:
    QString m_text;
    QString m_error;
    std::shared_ptr<const Node> m_root;
    std::shared_ptr<const QList<std::shared_ptr<ReportAggregateCall>>> m_aggregates;
};
