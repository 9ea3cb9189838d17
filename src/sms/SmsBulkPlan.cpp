/*
 * Builds the plan for one bulk send from a student DataSet. For each row it checks the parent's
 * number, then fills the template and makes it plain. It fits the text into ISO-8859-9 and records
 * the recipient, the logged message and the segment count. Rows whose number fails the check go to
 * setAside instead.
 */
#include "SmsBulkPlan.h"

#include "DataSet.h"
#include "Iso88599.h"
#include "PhoneNumber.h"
#include "SmsMessageFiller.h"
#include "SmsPlainText.h"
#include "SmsSegments.h"

#include <QList>

namespace {

SmsMessageFiller::FieldText fieldsOf(const DataSet& rows, int row) {
    // The lambda keeps a reference to rows, so it must not outlive the DataSet; an unknown field
    // gives an empty string.
    return [&rows, row](const QString& field) {
        const int column = rows.fieldIndex(field);
        if (column < 0)
            return QString();
        return DataSet::displayText(rows.fieldDefs().at(column), rows.valueAt(row, column));
    };
}

void addOnce(QString& into, const QString& characters) {
    for (uint code : characters.toUcs4()) {
        const char32_t c = char32_t(code);
        const QString one = QString::fromUcs4(&c, 1);
        // Each character is tested as a whole code point, so a surrogate pair stays together.
        if (!into.contains(one))
            into += one;
    }
}

} // namespace

QString SmsSetAside::describe() const {
    return QStringLiteral("%1 %2: %3 (%4)")
        .arg(QString::number(studentNo), name,
             stored.trimmed().isEmpty() ? QStringLiteral("-") : stored, reason);
}

QString SmsBulkPlan::messageOf(const DataSet& rows, int row, const QString& templateText,
                               const QString& messageType, bool examChosen) {
    return SmsPlainText::substitute(
        SmsMessageFiller::fill(templateText, messageType, examChosen, fieldsOf(rows, row)));
}

SmsBulkPlan SmsBulkPlan::make(const DataSet& rows, const QString& templateText,
                              const QString& messageType, bool examChosen) {
    SmsBulkPlan plan;
    // A closed DataSet yields an empty plan with billed at 0.
    if (!rows.isOpen())
        return plan;
    for (int row = 0; row < rows.recordCount(); ++row) {
        const auto field = fieldsOf(rows, row);
        const QString stored = field(QStringLiteral("VeliTel"));
        const int studentNo = field(QStringLiteral("OgrNo")).toInt();
        const QString name =
            field(QStringLiteral("Ad")) + QLatin1Char(' ') + field(QStringLiteral("Soyad"));
        const PhoneNumber::Verdict number = PhoneNumber::check(stored);
        if (!number.mobile) {
            plan.setAside << SmsSetAside{studentNo, name, stored, number.reason};
            continue;
        }
        const Iso88599::Fitted fitted =
            Iso88599::fit(messageOf(rows, row, templateText, messageType, examChosen));
        // The message still joins the plan, with '?' where those characters were, and its student
        // is named in unsendableFor.
        if (!fitted.replaced.isEmpty()) {
            addOnce(plan.unsendable, fitted.replaced);
            plan.unsendableFor << QString::number(studentNo) + QLatin1Char(' ') + name;
        }
        // billed sums segments over planned messages only, counted on the fitted text that will be
        // encoded.
        plan.billed += SmsSegments::count(fitted.text);
        plan.recipients << SmsRecipient{*number.mobile, fitted.text};
        plan.messages << SmsSentMessage{studentNo, *number.mobile, fitted.text};
    }
    return plan;
}
