/*
 * Builds a non-modal summary with a bold count line, one list line per file that was not stored,
 * and show and close buttons. setTally() refills both from a FolderTally and hides the list and
 * show button when nothing was refused. A double-click or the show button emits showRequested with
 * the current row. The list is filled in refused() order, so that row indexes refused() directly.
 */
#include "FolderSummaryDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FolderSummaryDialog::FolderSummaryDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgKlasorOzeti"));
    setWindowTitle(QStringLiteral("Klasör Okuma Özeti"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("lblOzet"));
    QFont f = m_summary->font();
    f.setBold(true);
    m_summary->setFont(f);
    layout->addWidget(m_summary);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("lstKaydedilmeyen"));
    m_list->setMinimumSize(420, 160);
    layout->addWidget(m_list, 1);
    auto* buttons = new QDialogButtonBox;
    m_showBtn = buttons->addButton(QStringLiteral("Formu Göster"), QDialogButtonBox::ActionRole);
    m_showBtn->setObjectName(QStringLiteral("btnFormuGoster"));
    // Without auto-default, focusing this button does not make it the button that Enter presses.
    m_showBtn->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnOzetKapat"));
    close->setAutoDefault(false);
    layout->addWidget(buttons);
    connect(m_showBtn, &QPushButton::clicked, this, [this] { showChosen(); });
    // Closing only hides the dialog, so the same object is reused by the next setTally().
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { showChosen(); });
    // The show button is enabled only while a row is current; clear() leaves the row at -1 and
    // disables it.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_showBtn->setEnabled(row >= 0); });
}

void FolderSummaryDialog::setTally(const FolderTally& tally) {
    m_summary->setText(QStringLiteral("Klasördeki son form okundu. ") + tally.summaryText());
    m_list->clear();
    for (const FolderTally::Refused& r : tally.refused())
        m_list->addItem(FolderTally::fileLine(r.file, r.reason));
    const bool any = tally.refusedCount() > 0;
    m_list->setVisible(any);
    m_showBtn->setVisible(any);
    // Selecting row 0 fires currentRowChanged, which enables the show button.
    if (any)
        m_list->setCurrentRow(0);
    // Hiding or showing the list changes the needed size, so the dialog is resized to fit.
    adjustSize();
}

void FolderSummaryDialog::showChosen() {
    const int row = m_list->currentRow();
    if (row >= 0)
        emit showRequested(row);
}
