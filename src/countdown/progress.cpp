#include "progress.h"

#include "rules.h"

namespace kachirin::countdown {

namespace {

std::int64_t displaySeconds(const Panel& panel)
{
    const Time time = readDisplay(panel);
    return std::int64_t{time.hours} * 3600 + std::int64_t{time.minutes} * 60 + time.seconds;
}

} // namespace

void Progress::update(Operation operation, const Panel& panel)
{
    const std::int64_t shown = displaySeconds(panel);
    switch (operation) {
    case Operation::Start:
        // From zero START loads a preset; otherwise it carries on where STOP left off.
        if (shown != shown_)
            loaded_ = shown;
        break;
    case Operation::Tick:
        // Anything but one second less is a hand-over (or the end at zero).
        if (shown != shown_ - 1)
            loaded_ = shown;
        break;
    case Operation::Reset:
        loaded_ = shown;
        break;
    case Operation::Clear:
        loaded_ = 0;
        break;
    case Operation::Stop:
        break;
    }
    shown_ = shown;
    running_ = panel.timerOn();
}

std::optional<double> Progress::value() const
{
    if (!running_)
        return std::nullopt;
    // A display beyond what was loaded (odd values typed before a resume)
    // starts the share afresh rather than going below 0.
    if (loaded_ <= 0 || shown_ < 0 || shown_ > loaded_)
        return 0.0;
    return static_cast<double>(loaded_ - shown_) / static_cast<double>(loaded_);
}

} // namespace kachirin::countdown
