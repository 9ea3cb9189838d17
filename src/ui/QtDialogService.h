/*
 * Declares the Qt-backed DialogService. Each method blocks in its dialog until the dialog is
 * closed, and each file method returns an empty string when cancelled.
 */
#pragma once

#include "DialogService.h"

// The real dialogs: message boxes with Turkish button texts and Qt's file dialogs.
class QtDialogService : public DialogService {
public:
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    // True only when Yes was clicked.
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    // Yes, No, YesToAll or NoToAll; Escape or closing the box counts as No.
    Answer questionForAll(QWidget* parent, const QString& title, const QString& text) override;
    // Ok/Cancel counterpart of question(); true only for Ok.
    bool confirm(QWidget* parent, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    // An empty caption becomes "Farklı Kaydet"; defaultSuffix is added to a name typed without
    // one.
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter, const QString& defaultSuffix) override;
    // Path of the chosen folder, or empty.
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    // Empty on cancel; *ok, when given, tells a cancel from an empty entry.
    QString inputText(QWidget* parent, const QString& title, const QString& label,
                      const QString& text, bool* ok) override;
};
