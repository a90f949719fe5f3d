#pragma once

#include "base/window_base.h"
#include "tick_schedule.h"

#include <windows.h>

#include <functional>

namespace kachirin::win32 {

// The main window's one-second timer: a system timer on the window, asked
// for anew at each message so that the ticks keep to their schedule.
class Timer1 {
public:
    // How the timer asks the system for its timer message; SetTimer unless a
    // test gives another. A result of 0 is no timer.
    using Request = std::function<UINT_PTR(HWND, UINT_PTR, UINT)>;

    // The timer's messages go to the owner's window.
    explicit Timer1(const WindowBase& owner);
    ~Timer1() = default;
    Timer1(const Timer1&) = delete;
    Timer1& operator=(const Timer1&) = delete;
    Timer1(Timer1&&) = delete;
    Timer1& operator=(Timer1&&) = delete;

    [[nodiscard]] bool on() const { return on_; }
    // Switching it on when on would begin the period again, so it does not.
    // Throws std::runtime_error, the timer left off, when the system gives no timer.
    void setOn(bool on);
    // The timer message came: true when a tick is due. The next message is
    // asked for first, so that however long the tick takes, the ticks keep
    // to their times; throws std::runtime_error, the timer off, when the
    // system gives none.
    [[nodiscard]] bool fire();
    void setRequest(Request request);

private:
    void arm(std::int64_t delayMs);

    const WindowBase& owner_;
    TickSchedule schedule_;
    Request request_;
    bool on_ = false;
};

} // namespace kachirin::win32
