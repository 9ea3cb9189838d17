#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

// The program's general error handler: every user action (button, menu, timer tick,
// selection change) runs through run(). An error the action does not handle itself is shown
// with its text in a message box and the program goes on; the rest of the action is
// abandoned at the point of the error.
class ActionGuard {
public:
    // Returns false when the action ended with an error (already shown to the user).
    static bool run(QWidget* parent, const std::function<void()>& action);
    // The same, as a slot body: connect(button, &QPushButton::clicked, this,
    // ActionGuard::wrap(this, [this] { save(); }));
    static std::function<void()> wrap(QWidget* parent, std::function<void()> action);
    // Shows the text of the error currently being handled (call inside a catch block).
    static void showCurrentException(QWidget* parent);
    // Readable text of an error: the data layer's message, what(), or a generic text.
    static QString describe(std::exception_ptr error);
    static QString title();
};
