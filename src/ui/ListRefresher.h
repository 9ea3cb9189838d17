#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class DataSet;
class QTimer;
class QWidget;

// Keeps a window's selector lists current: they are filled again when the window becomes the
// active window and when a watched table's rows change (an exam defined, a student added in
// another window). Changes are gathered and the lists filled once, after the change is
// complete, so a loop posting many rows refills them once.
class ListRefresher : public QObject {
    Q_OBJECT
public:
    ListRefresher(QWidget* window, std::function<void()> refill);

    // Refill when this table's rows change.
    void watch(DataSet* table);
    // While this returns true (a loop over the results runs) nothing is refilled; the change
    // is remembered and the lists are filled once it returns false.
    void setHeld(std::function<bool()> held) { m_held = std::move(held); }
    // Asks for a refill after the current event.
    void schedule();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run();

    QWidget* m_window;
    std::function<void()> m_refill;
    std::function<bool()> m_held;
    QTimer* m_timer;
};
