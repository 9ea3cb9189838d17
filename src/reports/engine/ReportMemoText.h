#pragma once

#include "ReportExpression.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>

// The text of a text object: literal parts with expressions in [...] (brackets nest, quoted
// strings are skipped). A "[" without its "]" is literal.
class ReportMemoText {
public:
    struct Part {
        QString literal; // when !isExpression
        ReportExpression expression;
        bool isExpression = false;
    };

    // Marker printed in place of an expression that cannot be read or evaluated.
    static QString errorMarker();

    static ReportMemoText parse(const QString& text);

    struct Result {
        QString text;
        bool hasError = false;
        QString error;      // first error, Turkish
        QVariant soleValue; // the raw value when the text is one expression alone
    };
    // Applies `displayFormat` to every expression value; a zero value prints "" when
    // hideZeros is set.
    Result evaluate(const ReportExpressionContext& context, const QString& displayFormat,
                    bool hideZeros, const QLocale& locale) const;

    const QList<Part>& parts() const { return m_parts; }
    bool isConstant() const;
    QList<const ReportAggregateCall*> aggregateCalls() const;

private:
    QList<Part> m_parts;
};
