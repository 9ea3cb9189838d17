/*
 * Holds one row's field and variable values in two hashes and answers the expression context's
 * lookups from them. Values must be set before they are looked up, and each setter builds its keys
 * the same way its lookup does.
 */
#pragma once

#include "ReportExpressionContext.h"

#include <QHash>
#include <QString>
#include <QVariant>

// Fields and variables of a single row, for expressions evaluated outside a report.
class FakeExpressionContext : public ReportExpressionContext {
public:
    void setField(const QString& dataSet, const QString& field, const QVariant& value) {
        // The key joins the data set name as given, the \x1f separator and the lower-cased field.
        // Data set names therefore match case-sensitively while field names do not.
        m_fields.insert(dataSet + QLatin1Char('\x1f') + field.toLower(), value);
    }
    void setVariable(const QString& name, const QVariant& value) {
        m_variables.insert(name.toLower(), value);
    }

    bool fieldValue(const QString& dataSet, const QString& field, QVariant* value,
                    QString* error) const override {
        const auto it = m_fields.constFind(dataSet + QLatin1Char('\x1f') + field.toLower());
        // A missing field fills the error text and returns false, leaving value untouched.
        if (it == m_fields.cend()) {
            *error = QStringLiteral("Bilinmeyen alan");
            return false;
        }
        *value = *it;
        return true;
    }
    bool variableValue(const QString& name, QVariant* value) const override {
        const auto it = m_variables.constFind(name.toLower());
        // Unlike fieldValue, a missing variable sets no error text; it only returns false and
        // leaves value as it was.
        if (it == m_variables.cend())
            return false;
        *value = *it;
        return true;
    }

private:
    QHash<QString, QVariant> m_fields;
    QHash<QString, QVariant> m_variables;
};
