/*
 * Reduces two instants to a local time of day and a difference in calendar days.
 */
#include "local_end.h"

#include <chrono>
#include <ctime>

namespace kachirin::win32 {

namespace {

std::tm localTime(std::int64_t ms)
{
    const auto moment = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_s(&local, &moment);
    return local;
}

std::chrono::sys_days day(const std::tm& local)
{
    return std::chrono::year{local.tm_year + 1900} /
           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
           std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

} // namespace

countdown::TrayEnd localEnd(std::int64_t nowMs, std::int64_t endMs)
{
    const std::tm now = localTime(nowMs);
    const std::tm end = localTime(endMs);
    // Dates are subtracted, not instants: from 23:00 to 0:03 the next morning is 1 day, though
    // only 63 minutes pass.
    return {(day(end) - day(now)).count(), end.tm_hour, end.tm_min, end.tm_sec};
}

} // namespace kachirin::win32
