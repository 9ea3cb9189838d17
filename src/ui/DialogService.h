#pragma once

#include <QString>

class QWidget;

// Every message box and file dialog of the program goes through this interface, so that
// window tests can answer them from a script instead of blocking on a modal box.
class DialogService {
public:
    virtual ~DialogService();

    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    // Yes/No; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // The question asked once for each of many records: Yes and No for this one, "Tümüne
    // Evet" and "Tümüne Hayır" for this one and every one after it. Where a service offers
    // no such buttons it asks Yes/No.
    enum class Answer { Yes, No, YesToAll, NoToAll };
    virtual Answer questionForAll(QWidget* parent, const QString& title, const QString& text);
    // OK/Cancel; true for OK.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& text) = 0;
    // Empty when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption,
                                      const QString& dir) = 0;
    // One line of text; ok is false when the user cancels.
    virtual QString inputText(QWidget* parent, const QString& title, const QString& label,
                              const QString& text, bool* ok) = 0;

    // The service in use; a QtDialogService unless one was set.
    static DialogService& instance();
    // Does not take ownership; nullptr goes back to the Qt service.
    static void setInstance(DialogService* service);
};
