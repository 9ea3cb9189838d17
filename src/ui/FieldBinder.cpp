/*
 * Keeps a list of widget-to-field bindings over one table and moves values in both directions.
 * Table signals drive show, which writes the current record into widgets with their signals
 * blocked, while each widget's user-edit signal drives store, which puts the table into edit state
 * and sets the field. Two guards keep the directions apart: m_showing stops stores caused by
 * showing, and m_storing skips redrawing the widget being typed into. Table errors either way are
 * reported through ActionGuard on the widget's window.
 */
#include "FieldBinder.h"

#include "ActionGuard.h"
#include "DateEdit.h"
#include "LengthLimit.h"
#include "PictureView.h"
#include "Table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

FieldBinder::FieldBinder(Table* table, QObject* parent) : QObject(parent), m_table(table) {
    Q_ASSERT(table);
    // Record moves, row changes and state changes redraw every binding; a single field change
    // redraws only the widgets of that field.
    connect(table, &DataSet::currentChanged, this, &FieldBinder::refresh);
    connect(table, &DataSet::rowsChanged, this, &FieldBinder::refresh);
    connect(table, &DataSet::stateChanged, this, &FieldBinder::refresh);
    connect(table, &DataSet::fieldChanged, this, &FieldBinder::refreshField);
}

void FieldBinder::add(QWidget* widget, const QString& field, Kind kind) {
    bool known = true;
    if (m_table && m_table->isOpen() && !m_table->hasField(field)) {
        // A program error: said once here instead of at every record move.
        known = false;
        // fieldDef is called only for the error it raises, reported through ActionGuard; the
        // binding is still kept, but marked unknown so show skips it.
        ActionGuard::run(widget->window(), [&] { m_table->fieldDef(field); });
    }
    m_bindings.append({widget, field, kind, known});
    // The new binding shows the current value straight away.
    show(m_bindings.constLast());
}

void FieldBinder::bind(QLineEdit* edit, const QString& field) {
    // A text field with a declared size caps the edit to that length; a closed table or an unknown
    // field gets no limit.
    if (m_table && m_table->isOpen() && m_table->hasField(field)) {
        const FieldDef def = m_table->fieldDef(field);
        if (def.isText() && def.size > 0)
            LengthLimit::apply(edit, def.size);
    }
    connect(edit, &QLineEdit::textEdited, this,
            [this, edit](const QString& text) { store(edit, text); });
    add(edit, field, Kind::Line);
}

void FieldBinder::bind(QPlainTextEdit* edit, const QString& field) {
    // textChanged also fires for setPlainText, so changes made while showing are ignored.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        if (!m_showing)
            store(edit, edit->toPlainText());
    });
    add(edit, field, Kind::PlainText);
}

void FieldBinder::bind(QComboBox* combo, const QString& field) {
    // activated and textEdited come from the user only, never from the program.
    connect(combo, &QComboBox::activated, this,
            [this, combo](int index) { store(combo, combo->itemText(index)); });
    // Only an editable combo that has a line edit also stores text as it is typed.
    if (combo->isEditable() && combo->lineEdit()) {
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, combo](const QString& text) { store(combo, text); });
    }
    add(combo, field, Kind::Combo);
}

void FieldBinder::bind(QCheckBox* box, const QString& field) {
    connect(box, &QCheckBox::clicked, this,
            [this, box](bool checked) { store(box, checked ? trueText() : falseText()); });
    add(box, field, Kind::Check);
}

void FieldBinder::bind(DateEdit* edit, const QString& field) {
    connect(edit, &DateEdit::dateChanged, this, [this, edit](const QDate& date) {
        if (!m_showing)
            store(edit, date.isValid() ? QVariant(date) : QVariant());
    });
    add(edit, field, Kind::Date);
}

void FieldBinder::bind(QSpinBox* spin, const QString& field) {
    connect(spin, &QSpinBox::valueChanged, this, [this, spin](int v) {
        if (!m_showing)
            store(spin, v);
    });
    add(spin, field, Kind::Spin);
}

void FieldBinder::bind(QDoubleSpinBox* spin, const QString& field) {
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, spin](double v) {
        if (!m_showing)
            store(spin, v);
    });
    add(spin, field, Kind::DoubleSpin);
}

void FieldBinder::bind(PictureView* view, const QString& field) {
    connect(view, &PictureView::userChanged, this, [this, view] {
        const QByteArray jpeg = view->jpeg();
        // An empty picture is stored as null rather than as an empty byte array.
        store(view, jpeg.isEmpty() ? QVariant() : QVariant(jpeg));
    });
    add(view, field, Kind::Picture);
}

void FieldBinder::refresh() {
    for (const Binding& b : std::as_const(m_bindings))
        show(b);
}

void FieldBinder::refreshField(const QString& field) {
    for (const Binding& b : std::as_const(m_bindings)) {
        // Case-insensitive, so a change to "sinavkd" redraws a widget bound to "SinavKD".
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            show(b);
    }
}

QVariant FieldBinder::currentValue(const QString& field) const {
    // A first row being inserted into an empty table has no record number yet, but its
    // values (a new exam's date, say) are there to be shown.
    if (!m_table || !m_table->isOpen() ||
        (m_table->recNo() < 0 && m_table->state() != Table::State::Insert))
        return {};
    return m_table->value(field);
}

void FieldBinder::show(const Binding& b) {
    // The widget the user is typing into already shows what it is writing; the table's
    // state change on the first keystroke must not put the old value back into it.
    if (!b.widget || !b.known || b.widget == m_storing)
        return;
    QVariant v;
    // A field the table lacks is an error of the program, shown once when it happens.
    if (!ActionGuard::run(b.widget->window(), [&] { v = currentValue(b.field); }))
        return;
    // Null becomes empty text, which the line, plain-text, combo and check cases use.
    const QString text = v.isNull() ? QString() : v.toString();
    // The flag is restored rather than cleared, so a show nested inside another keeps the outer
    // one in force.
    const bool wasShowing = m_showing;
    m_showing = true;
    const QSignalBlocker blocker(b.widget.data());
    switch (b.kind) {
    case Kind::Line: {
        auto* e = static_cast<QLineEdit*>(b.widget.data());
        // Set only when different, so an unchanged edit keeps its cursor and selection.
        if (e->text() != text)
            e->setText(text);
        break;
    }
    case Kind::PlainText: {
        auto* e = static_cast<QPlainTextEdit*>(b.widget.data());
        if (e->toPlainText() != text)
            e->setPlainText(text);
        break;
    }
    case Kind::Combo: {
        auto* c = static_cast<QComboBox*>(b.widget.data());
        // In a drop-down list a value missing from the items gives index -1, an empty display; an
        // editable combo shows the text anyway.
        const int index = c->findText(text, Qt::MatchExactly);
        if (c->isEditable()) {
            if (index >= 0)
                c->setCurrentIndex(index);
            c->setEditText(text);
        } else {
            c->setCurrentIndex(index);
        }
        break;
    }
    case Kind::Check:
        // "True" in any case checks the box; every other text, null included, unchecks it.
        static_cast<QCheckBox*>(b.widget.data())
            ->setChecked(text.compare(trueText(), Qt::CaseInsensitive) == 0);
        break;
    case Kind::Date: {
        // A null value gives an invalid QDate, passed to DateEdit as it is.
        static_cast<DateEdit*>(b.widget.data())->setDate(v.toDate());
        break;
    }
    case Kind::Spin:
        // Null shows as 0 in both spin kinds.
        static_cast<QSpinBox*>(b.widget.data())->setValue(v.toInt());
        break;
    case Kind::DoubleSpin:
        static_cast<QDoubleSpinBox*>(b.widget.data())->setValue(v.toDouble());
        break;
    case Kind::Picture:
        static_cast<PictureView*>(b.widget.data())->setJpeg(v.toByteArray());
        break;
    }
    m_showing = wasShowing;
}

const FieldBinder::Binding* FieldBinder::bindingOf(QWidget* widget) const {
    // The first binding of the widget wins; the returned pointer into m_bindings is valid only
    // until the list next changes.
    for (const Binding& b : m_bindings) {
        if (b.widget == widget)
            return &b;
    }
    return nullptr;
}

void FieldBinder::store(QWidget* widget, const QVariant& value) {
    // Nothing is written while showing, which keeps a redraw from writing back the value it just
    // put in.
    if (m_showing || !m_table)
        return;
    const Binding* b = bindingOf(widget);
    if (!b)
        return;
    // The field is copied before the table calls, since they emit signals that redraw bindings.
    const QString field = b->field;
    QWidget* previous = m_storing;
    // Marks this widget so the redraws set off by edit and setValue skip it; the previous value is
    // put back afterwards for nested stores.
    m_storing = widget;
    const bool ok = ActionGuard::run(widget->window(), [&] {
        // Browse switches to edit on the first change; later changes write into the same buffer.
        if (m_table->state() == DataSet::State::Browse)
            m_table->edit();
        m_table->setValue(field, value);
    });
    m_storing = previous;
    // On failure m_storing has already been cleared, so this widget is redrawn along with the
    // others of the field.
    if (ok)
        emit edited(field);
    else
        refreshField(field); // show what the table really holds
}
