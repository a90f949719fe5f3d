/*
 * Reads the steady clock in an event filter on the timer, stores the stamp before emitting ticked,
 * so that receivers find it last in the list, and lets the event through.
 */
#include "tick_clock.h"

#include <QTimer>
#include <QTimerEvent>

namespace kachirin::bench {

TickClock::TickClock(QTimer& timer) : QObject(&timer), timer_(timer)
{
    ticks_.reserve(4096);
    timer_.installEventFilter(this);
}

TickClock::~TickClock() = default;

bool TickClock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &timer_ && event->type() == QEvent::Timer &&
        static_cast<QTimerEvent*>(event)->timerId() == timer_.timerId()) {
        ticks_.push_back(std::chrono::steady_clock::now());
        emit ticked(static_cast<int>(ticks_.size()));
    }
    return false;
}

} // namespace kachirin::bench
