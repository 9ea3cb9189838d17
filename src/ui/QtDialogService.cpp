/*
 * Implements DialogService with Qt's message boxes, input dialog and non-native file dialogs,
 * putting Turkish texts on buttons and labels. Most message boxes go through showBox(), which uses
 * the application's display name for an empty title and renames buttons once the box has them.
 * questionForAll() builds its own box because it adds two buttons and reads the clicked button
 * rather than the exec result. The file dialogs share their setup, and runFileDialog() turns a
 * cancel or an empty selection into an empty string.
 */
#include "QtDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString titleOr(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// Qt ships no Turkish translation on Debian, so the standard buttons are named here.
void nameButtons(QMessageBox& box) {
    const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } names[] = {
        {QMessageBox::Ok, "Tamam"},
        {QMessageBox::Cancel, "İptal"},
        {QMessageBox::Yes, "Evet"},
        {QMessageBox::No, "Hayır"},
    };
    for (const auto& n : names) {
        // button() gives nullptr for a standard button the box lacks, so only the buttons present
        // are renamed.
        if (QAbstractButton* b = box.button(n.button))
            b->setText(QString::fromUtf8(n.text));
    }
}

int showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, titleOr(title), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    nameButtons(box);
    // With standard buttons, exec() returns the clicked one, which the callers compare against.
    return box.exec();
}

void prepareFileDialog(QFileDialog& dialog) {
    // Label texts set on the dialog apply to Qt's own file dialog, not to a platform one.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Konum:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dosya adı:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dosya türü:"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("İptal"));
}

QString runFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Only the first selection is returned; in Directory mode that is the chosen folder.
    return dialog.selectedFiles().constFirst();
}

} // namespace

void QtDialogService::information(QWidget* parent, const QString& title, const QString& text) {
    showBox(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogService::warning(QWidget* parent, const QString& title, const QString& text) {
    showBox(parent, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogService::error(QWidget* parent, const QString& title, const QString& text) {
    showBox(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogService::question(QWidget* parent, const QString& title, const QString& text) {
    // Any result other than Yes, including closing the box, counts as no.
    return showBox(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

DialogService::Answer QtDialogService::questionForAll(QWidget* parent, const QString& title,
                                                      const QString& text) {
    QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::Yes);
    nameButtons(box);
    // These are separate objects from the standard Yes and No, so the clicked pointer tells the
    // four answers apart.
    QAbstractButton* yesToAll = box.addButton(QStringLiteral("Tümüne Evet"), QMessageBox::YesRole);
    QAbstractButton* noToAll = box.addButton(QStringLiteral("Tümüne Hayır"), QMessageBox::NoRole);
    // Escape gives the plain No, never "Tümüne Hayır".
    box.setEscapeButton(box.button(QMessageBox::No));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == yesToAll)
        return Answer::YesToAll;
    if (clicked == noToAll)
        return Answer::NoToAll;
    // No clicked button at all falls through to Answer::No.
    return clicked == box.button(QMessageBox::Yes) ? Answer::Yes : Answer::No;
}

bool QtDialogService::confirm(QWidget* parent, const QString& title, const QString& text) {
    return showBox(parent, QMessageBox::Question, title, text,
                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

QString QtDialogService::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter) {
    QFileDialog dialog(parent, caption.isEmpty() ? QStringLiteral("Dosya Aç") : caption, dir,
                       filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepareFileDialog(dialog);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Aç"));
    return runFileDialog(dialog);
}

QString QtDialogService::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, caption.isEmpty() ? QStringLiteral("Farklı Kaydet") : caption, dir,
                       filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added to a typed name that has no suffix.
    dialog.setDefaultSuffix(defaultSuffix);
    prepareFileDialog(dialog);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Kaydet"));
    return runFileDialog(dialog);
}

QString QtDialogService::existingDirectory(QWidget* parent, const QString& caption,
                                           const QString& dir) {
    QFileDialog dialog(parent, caption.isEmpty() ? QStringLiteral("Klasör Seçiniz") : caption, dir);
    dialog.setFileMode(QFileDialog::Directory);
    // Files are hidden, so only folders can be picked.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    prepareFileDialog(dialog);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Seç"));
    return runFileDialog(dialog);
}

QString QtDialogService::inputText(QWidget* parent, const QString& title, const QString& label,
                                   const QString& text, bool* ok) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setOkButtonText(QStringLiteral("Tamam"));
    dialog.setCancelButtonText(QStringLiteral("İptal"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // ok is optional; without it, a cancel and an empty entry both give an empty string.
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}
