#pragma once

#include "countdown/tray_words.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kachirin::window {

// What a front end shows of the countdown beside its main window, and the
// clocks it reads the end's time of day from.
class Presence {
public:
    virtual ~Presence() = default;

    // The share of the preset run, 0..1, none while stopped: the task bar's progress and the tray's pie.
    virtual void showProgress(std::optional<double> share) = 0;
    // The tray icon's tooltip (UTF-8).
    virtual void showTrayWords(const std::string& words) = 0;

    // The wall clock, in ms since the epoch.
    [[nodiscard]] virtual std::int64_t wallClockMs() const = 0;
    // The local time of day at endMs and the calendar days from the day of nowMs.
    [[nodiscard]] virtual countdown::TrayEnd localEnd(std::int64_t nowMs, std::int64_t endMs) const = 0;

protected:
    Presence() = default;
    Presence(const Presence&) = default;
    Presence& operator=(const Presence&) = default;
};

} // namespace kachirin::window
