/*
 * A modal naming dialog for one stored design of the current report kind. Tasarım opens the
 * designer on the kind's in-memory template, first loading the picker's current design when there
 * is one. Kaydet writes the name, the template's bytes and the kind into the designs table and
 * accepts; Vazgeç rejects. Add mode always appends a record, and change mode edits the table's
 * current one.
 */
#include "TRaporAlt.h"

#include "ActionGuard.h"
#include "StoredDesignActions.h"
#include "Table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TRaporAlt::TRaporAlt(StoredDesignActions* actions, Mode mode, const QString& name, QWidget* parent)
    : QDialog(parent), m_actions(actions), m_mode(mode) {
    setObjectName(objectNameText());
    setWindowTitle(QStringLiteral("Rapor"));
    auto* caption = new QLabel(QStringLiteral("RAPOR ADI"), this);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    m_name = new QLineEdit(name, this);
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_name->setMaxLength(45); // the size of RAPOR.AD
    m_name->setMinimumWidth(320);
    caption->setBuddy(m_name);

    // No button is auto-default, so Enter in the name field triggers only the default Kaydet.
    auto button = [this](const char* objectName, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(style()->standardIcon(icon), text, this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* designButton =
        button("BitBtn3", QStringLiteral("&Tasarım"), QStyle::SP_FileDialogDetailedView);
    QPushButton* saveButton =
        button("BitBtn1", QStringLiteral("&Kaydet"), QStyle::SP_DialogSaveButton);
    QPushButton* cancelButton =
        button("BitBtn2", QStringLiteral("&Vazgeç"), QStyle::SP_DialogCancelButton);
    saveButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(designButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_name);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(designButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { designClicked(); }));
    connect(saveButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { saveClicked(); }));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString TRaporAlt::modeText(Mode mode) {
    return mode == Mode::Add ? QStringLiteral("EKLE") : QStringLiteral("Degiştir");
}

void TRaporAlt::designClicked() {
    // The designer starts from the design current in the picker, so "Yeni" + "Tasarım"
    // begins a new design from that one.
    if (m_actions->designs()->recordCount() > 0)
        m_actions->loadCurrentDesign();
    m_actions->design(this);
}

void TRaporAlt::saveClicked() {
    Table* t = m_actions->designs();
    // The bytes come from the in-memory template, so a save without Tasarım stores it as last
    // loaded or designed.
    const QByteArray design = m_actions->currentTemplateDesign();
    // Change mode on an empty table appends too, since there is no record to edit.
    if (m_mode == Mode::Add || t->recordCount() == 0)
        t->append();
    else
        t->edit();
    try {
        t->setAsString(QStringLiteral("AD"), m_name->text());
        t->setAsBlob(QStringLiteral("DESIGN"), design);
        t->setAsString(QStringLiteral("FLAG"), m_actions->currentKind());
        t->post();
    } catch (...) {
        t->cancel();
        throw;
    }
    accept();
}
