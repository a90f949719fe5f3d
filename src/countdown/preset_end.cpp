#include "preset_end.h"

namespace kachirin::countdown {

namespace {

// Ticks come within a few tens of ms of their time; one that comes a whole
// second late has cost the countdown a second.
constexpr std::int64_t kToleranceMs = 1000;

} // namespace

std::int64_t PresetEnd::update(std::int64_t nowMs, std::int64_t secondsLeft)
{
    const std::int64_t endMs = nowMs + secondsLeft * 1000;
    if (!endMs_.has_value() || endMs - *endMs_ >= kToleranceMs || *endMs_ - endMs >= kToleranceMs)
        endMs_ = endMs;
    return *endMs_;
}

} // namespace kachirin::countdown
