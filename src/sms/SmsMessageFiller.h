#pragma once

#include <QString>
#include <functional>

// Fills a template for one listed student. Placeholders are found whatever their letter
// case: "{adsoyad}" becomes first name and surname; for the exam families "{sinav}" becomes
// the exam's name (when an exam was chosen) and "{puanlar}" the scores in the family's
// format. A general ("GENEL") message has no exam, so those two stay as they are.
class SmsMessageFiller {
public:
    // The display text of a field of the student's row.
    using FieldText = std::function<QString(const QString& field)>;

    static QString fill(const QString& templateText, const QString& messageType, bool examChosen,
                        const FieldText& field);
    // The scores of one row as the family writes them ("" for a type without scores).
    static QString scores(const QString& messageType, const FieldText& field);
};
