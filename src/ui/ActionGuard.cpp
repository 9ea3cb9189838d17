#include "ActionGuard.h"

#include "DialogService.h"

#include <QPointer>
#include <QWidget>

bool ActionGuard::run(QWidget* parent, const std::function<void()>& action) {
    QPointer<QWidget> guardedParent(parent);
    try {
        action();
        return true;
    } catch (...) {
        // The action may have closed its own window; show the box without a dead parent.
        showCurrentException(guardedParent.data());
        return false;
    }
}

std::function<void()> ActionGuard::wrap(QWidget* parent, std::function<void()> action) {
    QPointer<QWidget> guardedParent(parent);
    return [guardedParent, action = std::move(action)] { run(guardedParent.data(), action); };
}

void ActionGuard::showCurrentException(QWidget* parent) {
    const QString text = describe(std::current_exception());
    try {
        DialogService::instance().error(parent, title(), text);
    } catch (...) {
        // A failing message box must not take the program down with it.
    }
}

QString ActionGuard::describe(std::exception_ptr error) {
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? QStringLiteral("Beklenmeyen bir hata oluştu.") : text;
    } catch (...) {
        return QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
}

QString ActionGuard::title() {
    return QStringLiteral("Hata");
}
