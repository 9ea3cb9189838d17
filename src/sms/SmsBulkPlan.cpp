#include "SmsBulkPlan.h"

#include "DataSet.h"
#include "Iso88599.h"
#include "PhoneNumber.h"
#include "SmsMessageFiller.h"

#include <QList>

namespace {

SmsMessageFiller::FieldText fieldsOf(const DataSet& rows, int row) {
    return [&rows, row](const QString& field) {
        const int column = rows.fieldIndex(field);
        if (column < 0)
            return QString();
        return DataSet::displayText(rows.fieldDefs().at(column), rows.valueAt(row, column));
    };
}

} // namespace

QString SmsBulkPlan::messageOf(const DataSet& rows, int row, const QString& templateText,
                               const QString& messageType, bool examChosen) {
    return SmsMessageFiller::fill(templateText, messageType, examChosen, fieldsOf(rows, row));
}

SmsBulkPlan SmsBulkPlan::make(const DataSet& rows, const QString& templateText,
                              const QString& messageType, bool examChosen) {
    SmsBulkPlan plan;
    if (!rows.isOpen())
        return plan;
    for (int row = 0; row < rows.recordCount(); ++row) {
        const auto field = fieldsOf(rows, row);
        const QString stored = field(QStringLiteral("VeliTel"));
        if (stored.trimmed().isEmpty())
            continue;
        const auto number = PhoneNumber::mobile(stored);
        if (!number) {
            plan.refused << QStringLiteral("%1 %2 %3: %4")
                                .arg(field(QStringLiteral("OgrNo")), field(QStringLiteral("Ad")),
                                     field(QStringLiteral("Soyad")), stored);
            continue;
        }
        const Iso88599::Fitted fitted =
            Iso88599::fit(SmsMessageFiller::fill(templateText, messageType, examChosen, field));
        for (uint code : fitted.replaced.toUcs4()) {
            const char32_t c = char32_t(code);
            const QString one = QString::fromUcs4(&c, 1);
            if (!plan.replaced.contains(one))
                plan.replaced += one;
        }
        plan.recipients << SmsRecipient{*number, fitted.text};
        plan.messages << SmsSentMessage{field(QStringLiteral("OgrNo")).toInt(), *number,
                                        fitted.text};
    }
    return plan;
}
