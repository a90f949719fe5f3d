/*
 * Turns a Windows timer into steady ticks. setOn starts the schedule and arms the first message;
 * for each message that arrives, fire asks the schedule whether a tick is due and arms the next
 * one for the time left.
 */
#include "timer1.h"

#include "base/messages.h"
#include "countdown/texts.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace kachirin::win32 {

namespace {

std::int64_t monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

Timer1::Timer1(const WindowBase& owner)
    : owner_(owner),
      request_([](HWND window, UINT_PTR id, UINT delay) { return SetTimer(window, id, delay, nullptr); })
{}

void Timer1::setRequest(Request request)
{
    request_ = std::move(request);
}

void Timer1::arm(std::int64_t delayMs)
{
    // The same id replaces the running timer. An overdue tick's delay of 1 ms is raised to
    // USER_TIMER_MINIMUM.
    if (request_(owner_.window(), kTimer1Id,
                 static_cast<UINT>(std::max<std::int64_t>(USER_TIMER_MINIMUM, delayMs))) == 0) {
        KillTimer(owner_.window(), kTimer1Id);
        on_ = false;
        throw std::runtime_error(std::string(countdown::kNoTimer));
    }
}

bool Timer1::fire()
{
    // KillTimer does not take back a WM_TIMER already in the queue, so one may still arrive.
    if (!on_) {
        KillTimer(owner_.window(), kTimer1Id);
        return false;
    }
    const std::int64_t now = monotonicMs();
    const bool due = schedule_.fire(now);
    arm(schedule_.delayFrom(now));
    return due;
}

void Timer1::setOn(bool on)
{
    if (on == on_)
        return;
    if (!on) {
        KillTimer(owner_.window(), kTimer1Id);
        on_ = false;
        return;
    }
    const std::int64_t now = monotonicMs();
    schedule_.start(now);
    arm(schedule_.delayFrom(now));
    // Set only after arm, so a failure leaves the timer off.
    on_ = true;
}

} // namespace kachirin::win32
