#pragma once

#include <QString>
#include <optional>

class QWidget;

// Asks the same question for one record after another and stops asking once the user has
// answered "Tümüne Evet" or "Tümüne Hayır": every later record gets that answer.
class AnswerForAll {
public:
    AnswerForAll(QWidget* parent, const QString& title);

    // True for Yes.
    bool ask(const QString& text);

private:
    QWidget* m_parent;
    QString m_title;
    std::optional<bool> m_all;
};
