#include "DecimalSpinBox.h"

#include "FieldNotice.h"
#include "ProgramLocale.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setGroupSeparatorShown(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The value changes when the entry ends, not at every keystroke: "1.234,5" passes
    // through "1.234" on its way, and a refused entry must leave the value as it was.
    setKeyboardTracking(false);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        if (m_refusedText.isEmpty())
            FieldNotice::hide(this);
    });
}

double DecimalSpinBox::parse(const QString& text, bool* ok) {
    // Digits with at most one separator, comma or dot, and a sign: nothing that a
    // grouping, an exponent or a word could make into another number.
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch()) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double d = QLocale::c().toDouble(c, &good);
    if (ok)
        *ok = good && std::isfinite(d);
    return *ok ? d : 0.0;
}

QString DecimalSpinBox::refusalMessage(const QString& text) {
    return QStringLiteral("\"%1\" bir sayı olarak okunamadı; değer değiştirilmedi.\n"
                          "Ondalık ayırıcı virgül ya da noktadır (3,3 ya da 3.3); binlik "
                          "ayırıcı yazılmaz.")
        .arg(text.trimmed());
}

QString DecimalSpinBox::bareText(const QString& text) const {
    QString t = text;
    if (!prefix().isEmpty() && t.startsWith(prefix()))
        t.remove(0, prefix().size());
    if (!suffix().isEmpty() && t.endsWith(suffix()))
        t.chop(suffix().size());
    return t.trimmed();
}

QValidator::State DecimalSpinBox::validate(QString& text, int& pos) const {
    Q_UNUSED(pos);
    // Whatever is typed stays in the box while it is typed: a half-written number is no
    // reason to swallow a keystroke, and a wrong one is answered when the entry ends.
    const QString t = bareText(text);
    bool ok = false;
    const double d = parse(t, &ok);
    if (!ok)
        return QValidator::Intermediate;
    const int sep = int(t.indexOf(QRegularExpression(QStringLiteral("[.,]"))));
    if (sep >= 0 && t.size() - sep - 1 > decimals())
        return QValidator::Intermediate;
    if (d < minimum() || d > maximum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

double DecimalSpinBox::valueFromText(const QString& text) const {
    bool ok = false;
    const double d = parse(bareText(text), &ok);
    return ok ? d : value();
}

QString DecimalSpinBox::textFromValue(double value) const {
    QLocale loc = ProgramLocale::locale(); // the Turkish comma, whatever the machine's locale
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(value, 'f', decimals());
}

void DecimalSpinBox::fixup(QString& text) const {
    // Called when an entry ends with a text the box does not take; the box then goes back to
    // its value. The note is given once the event that ended the entry is over.
    const QString t = bareText(text);
    if (t.isEmpty() || t == m_refusedText)
        return;
    m_refusedText = t;
    QMetaObject::invokeMethod(const_cast<DecimalSpinBox*>(this), &DecimalSpinBox::reportRefusal,
                              Qt::QueuedConnection);
}

void DecimalSpinBox::reportRefusal() {
    const QString t = m_refusedText;
    m_refusedText.clear();
    if (t.isEmpty())
        return;
    FieldNotice::show(this, refusalMessage(t));
    emit refused(t);
}
