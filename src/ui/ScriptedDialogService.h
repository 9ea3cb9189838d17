#pragma once

#include "DialogService.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Dialogs for window tests: answers and file names come from queues filled by the test,
// every dialog shown is recorded, nothing ever blocks. While it lives it is the
// DialogService::instance(); the one in use before is restored when it is destroyed.
class ScriptedDialogService : public DialogService {
public:
    enum class Kind {
        Information,
        Warning,
        Error,
        Question,
        Confirm,
        OpenFile,
        SaveFile,
        Directory,
        Input
    };
    struct Shown {
        Kind kind;
        QString title; // caption of file dialogs
        QString text;  // message text; the filter of file dialogs; the label of inputs
    };

    ScriptedDialogService();
    ~ScriptedDialogService() override;
    ScriptedDialogService(const ScriptedDialogService&) = delete;
    ScriptedDialogService& operator=(const ScriptedDialogService&) = delete;

    // Answers for question() and confirm(), in order; when empty, defaultAnswer() is used.
    void queueAnswer(bool yesOrOk);
    void setDefaultAnswer(bool yesOrOk);
    // Answers for questionForAll(), in order; when empty, the Yes/No answers are used.
    void queueAnswerForAll(Answer answer);
    bool defaultAnswer() const { return m_defaultAnswer; }
    // File and folder names for the file dialogs; an empty text (or an empty queue) cancels.
    void queueFileName(const QString& fileName);
    // Texts for inputText(); a null QString (or an empty queue) cancels.
    void queueText(const QString& text);

    const QList<Shown>& shown() const { return m_shown; }
    // Texts of the message boxes and questions, in the order they were shown.
    QStringList messages() const;
    QString lastMessage() const;
    int count(Kind kind) const;
    void clearShown() { m_shown.clear(); }
    int pendingAnswers() const { return int(m_answers.size()); }
    int pendingFileNames() const { return int(m_fileNames.size()); }

    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    Answer questionForAll(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter, const QString& defaultSuffix) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    QString inputText(QWidget* parent, const QString& title, const QString& label,
                      const QString& text, bool* ok) override;

private:
    bool nextAnswer();
    QString nextFileName();

    DialogService* m_previous = nullptr;
    QList<Shown> m_shown;
    QQueue<bool> m_answers;
    QQueue<Answer> m_answersForAll;
    QQueue<QString> m_fileNames;
    QQueue<QString> m_texts;
    bool m_defaultAnswer = false;
};
