#pragma once

#include "countdown/tray_words.h"

#include <cstdint>

namespace kachirin::win32 {

// The running preset's end as the tray words name it: the local time of day
// at endMs, and how many calendar days after the day of nowMs it falls (both
// in ms since the epoch, by the system's time zone).
[[nodiscard]] countdown::TrayEnd localEnd(std::int64_t nowMs, std::int64_t endMs);

} // namespace kachirin::win32
