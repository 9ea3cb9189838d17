#pragma once

#include <QDoubleSpinBox>

// A number box that reads "3,3" and "3.3" alike as three point three: a Turkish office types
// both, and a plain spin box took the dot for a thousands separator and stored 33. Texts it
// cannot read as one number (a thousands separator, two separators, letters, a value out of
// range, more decimals than the box keeps) are never turned into another number: the box
// keeps its value and says why beside itself. Values are shown with the Turkish comma and no
// grouping, so what the box shows it can read back.
class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);

    // The number a typed text stands for; ok is false for anything but one plain number.
    static double parse(const QString& text, bool* ok);
    static QString refusalMessage(const QString& text);

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& text) const override;

signals:
    // A finished entry that was not taken; the box kept its previous value.
    void refused(const QString& text);

private:
    void reportRefusal();
    QString bareText(const QString& text) const;

    mutable QString m_refusedText;
};
