/*
 * Builds a two-level tree of data sets and their fields, narrows it as the user types into a
 * filter box, and hands back the chosen field as a reference string. Only a field row, meaning an
 * item with a parent, yields a reference. The Ok button's enabled state and acceptance on
 * double-click both depend on reference() being non-empty. select() moves the tree onto a known
 * field, and filterChanged() hides the rows that no longer match each time the filter text
 * changes.
 */
#include "FieldPickerDialog.h"

#include "TurkishFold.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

FieldPickerDialog::FieldPickerDialog(const DataSetFields& sets, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FieldPickerDialog"));
    setWindowTitle(QStringLiteral("Alan Seç"));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("fieldFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Alan ara"));
    m_filter->setClearButtonEnabled(true);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("fieldTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    for (const auto& set : sets) {
        auto* top = new QTreeWidgetItem(m_tree, {set.first});
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        // Only ItemIsEnabled, without ItemIsSelectable, so a data-set row can be expanded but not
        // selected; reference() still checks for a parent because such a row can become the
        // current item.
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString& field : set.second)
            new QTreeWidgetItem(top, {field});
    }
    // With a single data set its fields are shown straight away; with several, the tree starts
    // collapsed.
    if (m_tree->topLevelItemCount() == 1)
        m_tree->expandAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ekle"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    // Stays off until the current item is a field; the currentItemChanged handler below keeps it
    // in step with reference().
    buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Veri kümeleri ve alanları:"), this));
    layout->addWidget(m_filter);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(340, 460);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this, buttons] {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!reference().isEmpty());
    });
    // Double-clicking a data-set row does not accept, because its reference is empty.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!reference().isEmpty())
            accept();
    });
    connect(m_filter, &QLineEdit::textChanged, this, &FieldPickerDialog::filterChanged);
}

QString FieldPickerDialog::reference(const QString& dataSet, const QString& field) {
    // For data set Sorgu and field Ad this gives <Sorgu."Ad">; the two-argument arg() fills both
    // placeholders in one pass, so a % in the data-set name is not expanded again.
    return QStringLiteral("<%1.\"%2\">").arg(dataSet, field);
}

QString FieldPickerDialog::reference() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    // No current item, or a top-level data-set item, yields an empty string.
    if (item == nullptr || item->parent() == nullptr)
        return {};
    return reference(item->parent()->text(0), item->text(0));
}

// Names must match exactly, and the first data set of that name holding the field is used; when
// none does, it returns false and leaves the current item as it was.
bool FieldPickerDialog::select(const QString& dataSet, const QString& field) {
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        if (top->text(0) != dataSet)
            continue;
        for (int j = 0; j < top->childCount(); ++j) {
            if (top->child(j)->text(0) == field) {
                top->setExpanded(true);
                m_tree->setCurrentItem(top->child(j));
                return true;
            }
        }
    }
    return false;
}

void FieldPickerDialog::filterChanged(const QString& text) {
    // Empty or whitespace-only text clears the filter: every row shows again and every data set
    // collapses.
    const QString wanted = TurkishFold::fold(text.trimmed());
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = m_tree->topLevelItem(i);
        int shown = 0;
        for (int j = 0; j < top->childCount(); ++j) {
            // A field stays visible when either its own name or its data set's name contains the
            // folded text, so typing a data set's name shows all of that set's fields.
            const bool match = wanted.isEmpty() ||
                               TurkishFold::fold(top->child(j)->text(0)).contains(wanted) ||
                               TurkishFold::fold(top->text(0)).contains(wanted);
            top->child(j)->setHidden(!match);
            shown += match ? 1 : 0;
        }
        // A data set is hidden only when a non-empty filter leaves none of its fields, and it is
        // expanded only while a filter is active and something matched.
        top->setHidden(shown == 0 && !wanted.isEmpty());
        top->setExpanded(!wanted.isEmpty() && shown > 0);
    }
}
