#pragma once

#include <cstdint>
#include <optional>

namespace kachirin::countdown {

// When the running preset ends on the wall clock, worked out from each tick
// (now + the seconds left) but kept while the ticks only jitter around it, so
// that the time of day shown does not move by a second now and then. It is
// worked out anew when the countdown has fallen a second or more behind the
// kept end or run ahead of it: a tick that came late (the computer slept, the
// system was busy), a clock set anew, a hand-over to the next preset.
class PresetEnd {
public:
    // nowMs: the wall clock at this tick, in ms since the epoch. Returns the
    // end in the same measure.
    std::int64_t update(std::int64_t nowMs, std::int64_t secondsLeft);
    // While stopped: the next update starts afresh.
    void forget() { endMs_.reset(); }

private:
    std::optional<std::int64_t> endMs_;
};

} // namespace kachirin::countdown
