#pragma once

#include <QString>
#include <QVariant>

struct ReportAggregateCall;

// What an expression sees while it is evaluated: fields of the data sets by user name,
// variables (Line, Line#, Page#, TotalPages#, report variables) and the running values of
// aggregate calls. The engine implements it; tests use small fakes.
class ReportExpressionContext {
public:
    virtual ~ReportExpressionContext() = default;
    // false with a Turkish message in `error` for an unknown data set or field.
    virtual bool fieldValue(const QString& dataSet, const QString& field, QVariant* value,
                            QString* error) const = 0;
    // The same for names held by a parsed expression: their addresses stay valid as long
    // as the expression, so a context may remember where it found them.
    virtual bool parsedFieldValue(const QString& dataSet, const QString& field, QVariant* value,
                                  QString* error) const {
        return fieldValue(dataSet, field, value, error);
    }
    // false when there is no variable of that name (names are case-insensitive).
    virtual bool variableValue(const QString& name, QVariant* value) const = 0;
    // Current value of an aggregate call; false when the call is not being collected
    // (an aggregate evaluated outside a report).
    virtual bool aggregateValue(const ReportAggregateCall* call, QVariant* value) const {
        Q_UNUSED(call);
        Q_UNUSED(value);
        return false;
    }
};
