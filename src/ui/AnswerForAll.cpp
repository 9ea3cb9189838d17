/*
 * Asks each question through the dialog service until the user picks an "all" answer, which m_all
 * then returns for every later call without showing a dialog.
 */
#include "AnswerForAll.h"

#include "DialogService.h"

AnswerForAll::AnswerForAll(QWidget* parent, const QString& title)
    : m_parent(parent), m_title(title) {}

bool AnswerForAll::ask(const QString& text) {
    if (m_all)
        return *m_all;
    switch (DialogService::instance().questionForAll(m_parent, m_title, text)) {
    case DialogService::Answer::Yes:
        return true;
    case DialogService::Answer::No:
        return false;
    case DialogService::Answer::YesToAll:
        m_all = true;
        return true;
    case DialogService::Answer::NoToAll:
        m_all = false;
        return false;
    }
    // Reached only for an answer value outside the four handled cases.
    return false;
}
