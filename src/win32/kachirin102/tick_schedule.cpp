#include "tick_schedule.h"

#include <algorithm>

namespace kachirin::win32 {

void TickSchedule::start(std::int64_t nowMs)
{
    origin_ = nowMs;
    due_ = nowMs + kPeriodMs;
}

bool TickSchedule::fire(std::int64_t nowMs)
{
    if (nowMs + kEarlyMs < due_)
        return false;
    // The period this tick belongs to: the due one, or a later one when the
    // message came late by more than a period.
    const std::int64_t period = std::max((due_ - origin_) / kPeriodMs, (nowMs - origin_) / kPeriodMs);
    due_ = origin_ + (period + 1) * kPeriodMs;
    return true;
}

std::int64_t TickSchedule::delayFrom(std::int64_t nowMs) const
{
    return std::max<std::int64_t>(1, due_ - nowMs);
}

} // namespace kachirin::win32
