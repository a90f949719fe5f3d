#pragma once

#include <cstdint>

namespace kachirin::win32 {

// When the ticks of Timer1 fall due: every period, counted from the moment
// the timer was switched on, against a monotonic clock, so that the ticks do
// not drift however late each one is delivered. A tick that fell due while the
// program was busy comes once, late; no tick is made up for.
class TickSchedule {
public:
    static constexpr std::int64_t kPeriodMs = 1000;
    // A timer message this close before the due time counts as on time.
    static constexpr std::int64_t kEarlyMs = 2;

    // The timer switched on at nowMs: the first tick falls due one period later.
    void start(std::int64_t nowMs);
    // The timer message came at nowMs. True when a tick is due; the next
    // falls due at the first period boundary after now.
    [[nodiscard]] bool fire(std::int64_t nowMs);
    // Milliseconds from nowMs to the next due time, at least 1.
    [[nodiscard]] std::int64_t delayFrom(std::int64_t nowMs) const;
    [[nodiscard]] std::int64_t nextDue() const { return due_; }

private:
    std::int64_t origin_ = 0;
    std::int64_t due_ = kPeriodMs;
};

} // namespace kachirin::win32
