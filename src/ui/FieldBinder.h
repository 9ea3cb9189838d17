#pragma once

#include "Table.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
class DateEdit;
class PictureView;

// Ties edits of a window to fields of a shared table's current record. The edits follow
// the table (another record, a cancel, a change made by another window) and what the user
// types goes into the table's edit buffer at once, putting the table into edit state on the
// first change; posting is left to the window (or to whichever window posts the table).
// Errors while writing are shown by the general error handler.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    // Text stored by check boxes.
    static QString trueText() { return QStringLiteral("True"); }
    static QString falseText() { return QStringLiteral("False"); }

    explicit FieldBinder(Table* table, QObject* parent = nullptr);

    Table* table() const { return m_table; }

    void bind(QLineEdit* edit, const QString& field);
    void bind(QPlainTextEdit* edit, const QString& field);
    // The combo's text is the value: its item text for a drop-down list, the typed text
    // for an editable combo. A stored value missing from a drop-down list shows as empty.
    void bind(QComboBox* combo, const QString& field);
    void bind(QCheckBox* box, const QString& field);
    // An empty box stores null; a text that is no date is never stored (the box says so).
    void bind(DateEdit* edit, const QString& field);
    void bind(QSpinBox* spin, const QString& field);
    void bind(QDoubleSpinBox* spin, const QString& field);
    void bind(PictureView* view, const QString& field);

    // Shows the current record again in every bound widget (or those of one field), for
    // instance after a combo's item list was refilled.
    void refresh();
    void refreshField(const QString& field);

signals:
    // The user changed a bound widget and the value went into the table.
    void edited(const QString& field);

private:
    enum class Kind { Line, PlainText, Combo, Check, Date, Spin, DoubleSpin, Picture };
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        Kind kind;
        bool known = true; // false: the table has no such field
    };

    void add(QWidget* widget, const QString& field, Kind kind);
    void show(const Binding& b);
    void store(QWidget* widget, const QVariant& value);
    const Binding* bindingOf(QWidget* widget) const;
    QVariant currentValue(const QString& field) const;

    QPointer<Table> m_table;
    QList<Binding> m_bindings;
    bool m_showing = false;
    QWidget* m_storing = nullptr;
};
