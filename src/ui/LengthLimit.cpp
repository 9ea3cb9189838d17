#include "LengthLimit.h"

#include "FieldNotice.h"

#include <QLineEdit>

void LengthLimit::apply(QLineEdit* edit, int maxLength) {
    edit->setMaxLength(maxLength);
    if (edit->property("lengthLimitNotice").toBool())
        return;
    edit->setProperty("lengthLimitNotice", true);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        // A validator refusing a character also lands here; only a full edit is about length.
        if (edit->text().size() < edit->maxLength())
            return;
        FieldNotice::show(edit, message(edit->maxLength()));
    });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] {
        if (edit->text().size() < edit->maxLength())
            FieldNotice::hide(edit);
    });
}
