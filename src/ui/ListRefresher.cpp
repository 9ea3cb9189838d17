/*
 * Coalesces refill requests. Row changes in watched tables and the window becoming active all call
 * schedule(), which starts a zero-interval single-shot timer only when it is not already running.
 * Many requests before control returns to the event loop therefore give one run(). run() retries
 * every 200 ms while the held callback answers true, then refills through ActionGuard.
 */
#include "ListRefresher.h"

#include "ActionGuard.h"
#include "DataSet.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
// Held back while a loop runs: looked at again this often.
constexpr int kHeldRetryMs = 200;
} // namespace

ListRefresher::ListRefresher(QWidget* window, std::function<void()> refill)
    : QObject(window), m_window(window), m_refill(std::move(refill)), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] { run(); });
    m_window->installEventFilter(this);
}

void ListRefresher::watch(DataSet* table) {
    connect(table, &DataSet::rowsChanged, this, [this] { schedule(); });
}

void ListRefresher::schedule() {
    if (!m_timer->isActive())
        m_timer->start(0);
}

void ListRefresher::run() {
    if (m_held && m_held()) {
        m_timer->start(kHeldRetryMs);
        return;
    }
    ActionGuard::run(m_window, m_refill);
}

bool ListRefresher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::ActivationChange &&
        m_window->isActiveWindow())
        schedule();
    return QObject::eventFilter(watched, event);
}
