/*
 * Replaces the program's dialog service for window tests. Construction installs it as
 * DialogService::instance(), and destruction puts the former one back only if this one is still
 * installed. Each dialog call appends a Shown record and returns a scripted reply instead of
 * opening a window. Yes/No replies come from m_answers and fall back to m_defaultAnswer. Open,
 * save and directory prompts share m_fileNames, and inputText reads m_texts. messages, lastMessage
 * and count read the recorded list back.
 */
#include "ScriptedDialogService.h"

namespace {
// Directory, file and input prompts are not messages, so messages() skips them.
bool isMessage(ScriptedDialogService::Kind kind) {
    using K = ScriptedDialogService::Kind;
    return kind == K::Information || kind == K::Warning || kind == K::Error ||
           kind == K::Question || kind == K::Confirm;
}
} // namespace

ScriptedDialogService::ScriptedDialogService() : m_previous(&DialogService::instance()) {
    DialogService::setInstance(this);
}

ScriptedDialogService::~ScriptedDialogService() {
    // If a newer instance was installed later and is still current, it stays in place and the
    // previous one is not restored.
    if (&DialogService::instance() == this)
        DialogService::setInstance(m_previous);
}

void ScriptedDialogService::queueAnswer(bool yesOrOk) {
    m_answers.enqueue(yesOrOk);
}

void ScriptedDialogService::setDefaultAnswer(bool yesOrOk) {
    m_defaultAnswer = yesOrOk;
}

void ScriptedDialogService::queueAnswerForAll(Answer answer) {
    m_answersForAll.enqueue(answer);
}

void ScriptedDialogService::queueFileName(const QString& fileName) {
    m_fileNames.enqueue(fileName);
}

void ScriptedDialogService::queueText(const QString& text) {
    m_texts.enqueue(text);
}

QStringList ScriptedDialogService::messages() const {
    QStringList texts;
    for (const Shown& s : m_shown) {
        if (isMessage(s.kind))
            texts << s.text;
    }
    return texts;
}

QString ScriptedDialogService::lastMessage() const {
    const QStringList texts = messages();
    // Empty when no message has been shown.
    return texts.isEmpty() ? QString() : texts.constLast();
}

int ScriptedDialogService::count(Kind kind) const {
    int n = 0;
    for (const Shown& s : m_shown)
        n += s.kind == kind ? 1 : 0;
    return n;
}

void ScriptedDialogService::information(QWidget*, const QString& title, const QString& text) {
    m_shown.append({Kind::Information, title, text});
}

void ScriptedDialogService::warning(QWidget*, const QString& title, const QString& text) {
    m_shown.append({Kind::Warning, title, text});
}

void ScriptedDialogService::error(QWidget*, const QString& title, const QString& text) {
    m_shown.append({Kind::Error, title, text});
}

bool ScriptedDialogService::question(QWidget*, const QString& title, const QString& text) {
    m_shown.append({Kind::Question, title, text});
    return nextAnswer();
}

// Recorded as a Question, so count(Kind::Question) includes it. With its own queue empty it maps
// the bool reply; for example, an empty m_answers with default false gives Answer::No.
DialogService::Answer ScriptedDialogService::questionForAll(QWidget*, const QString& title,
                                                            const QString& text) {
    m_shown.append({Kind::Question, title, text});
    if (!m_answersForAll.isEmpty())
        return m_answersForAll.dequeue();
    return nextAnswer() ? Answer::Yes : Answer::No;
}

bool ScriptedDialogService::confirm(QWidget*, const QString& title, const QString& text) {
    m_shown.append({Kind::Confirm, title, text});
    return nextAnswer();
}

QString ScriptedDialogService::openFileName(QWidget*, const QString& caption, const QString&,
                                            const QString& filter) {
    m_shown.append({Kind::OpenFile, caption, filter});
    return nextFileName();
}

QString ScriptedDialogService::saveFileName(QWidget*, const QString& caption, const QString&,
                                            const QString& filter, const QString&) {
    m_shown.append({Kind::SaveFile, caption, filter});
    return nextFileName();
}

// Shares the file-name queue with open and save, so a test must queue names in the order the
// dialogs will be asked.
QString ScriptedDialogService::existingDirectory(QWidget*, const QString& caption, const QString&) {
    m_shown.append({Kind::Directory, caption, QString()});
    return nextFileName();
}

QString ScriptedDialogService::inputText(QWidget*, const QString& title, const QString& label,
                                         const QString&, bool* ok) {
    m_shown.append({Kind::Input, title, label});
    const QString text = m_texts.isEmpty() ? QString() : m_texts.dequeue();
    // ok is false only for a null text. A queued empty but non-null QString counts as accepted.
    if (ok)
        *ok = !text.isNull();
    return text;
}

bool ScriptedDialogService::nextAnswer() {
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.dequeue();
}

QString ScriptedDialogService::nextFileName() {
    return m_fileNames.isEmpty() ? QString() : m_fileNames.dequeue();
}
