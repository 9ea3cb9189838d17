#include "LengthLimit.h"

#include <QLineEdit>
#include <QToolTip>

void LengthLimit::apply(QLineEdit* edit, int maxLength) {
    edit->setMaxLength(maxLength);
    if (edit->property("lengthLimitNotice").toBool())
        return;
    edit->setProperty("lengthLimitNotice", true);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
        // A validator refusing a character also lands here; only a full edit is about length.
        if (edit->text().size() < edit->maxLength())
            return;
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), message(edit->maxLength()),
                           edit);
    });
}
