/*
 * Builds the naming dialog that the picker opens for "Yeni" and "Degiştir", and routes its buttons
 * to the design store. The name box starts with the text the picker passes in. The mode fixed at
 * construction decides, on save, whether the name goes to a new design or to the current one.
 * "Tasarım" first loads the current design into the store's template for the current kind and then
 * opens the designer on it modally. "Kaydet" hands the name to the store and closes the dialog.
 */
#include "TRaporAlt.h"

#include "ActionGuard.h"
#include "DialogService.h"
#include "ReportDesignStore.h"
#include "ReportModuleWindows.h"
#include "Table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TRaporAlt::TRaporAlt(ReportDesignStore* store, ReportModuleWindows* windows, Mode mode,
                     const QString& name, QWidget* parent)
    : QDialog(parent), m_store(store), m_windows(windows), m_mode(mode) {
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

    auto button = [this](const char* objectName, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(style()->standardIcon(icon), text, this);
        b->setObjectName(QString::fromLatin1(objectName));
        // No button is auto-default, so Enter in the name box presses only the button made
        // default, "Kaydet".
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
    // The fixed-size constraint holds the dialog at its layout's size hint, so it cannot be
    // resized.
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
    if (m_store->table()->recordCount() > 0) {
        // The current design is loaded only when rows exist; a load failure shows the error and
        // the designer stays closed.
        QString error;
        if (!m_store->loadCurrent(&error)) {
            DialogService::instance().error(this, QStringLiteral("Rapor"), error);
            return;
        }
    }
    // The designer works on the template the store returns by reference, so its edits remain in
    // the store after the designer closes.
    m_windows->design(m_store->memoryTemplate(m_store->currentKind()), this);
}

void TRaporAlt::saveClicked() {
    // "Degiştir" on an empty list has no design to change: it adds one instead.
    if (m_mode == Mode::Add || m_store->table()->recordCount() == 0)
        m_store->appendDesign(m_name->text());
    else
        m_store->saveCurrentDesign(m_name->text());
    // The dialog closes with accept once the name has been handed to the store, whichever branch
    // ran.
    accept();
}
