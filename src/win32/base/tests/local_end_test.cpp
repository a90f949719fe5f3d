// The running preset's end in the system's time zone, as the tray words name it.
#include "base/local_end.h"
#include "countdown/texts.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace kachirin::win32 {
namespace {

// The day word of the end counts calendar days from today, forward.
TEST(LocalEnd, TheDaysCountFromTodayToTheEndsDay)
{
    const auto at = [](int year, int month, int day, int hour, int minute) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
    };
    struct Case {
        std::int64_t endMs;
        std::string day; // the day word, before the time of day
        const char* time;
    };
    const std::int64_t now = at(2026, 12, 31, 23, 0);
    const std::string daysLater(countdown::kTrayDaysLater);
    const Case cases[] = {
        {at(2026, 12, 31, 23, 59), "", "23:59:00"},
        {at(2027, 1, 1, 0, 3), std::string(countdown::kTrayTomorrow), "0:03:00"},
        {at(2027, 1, 2, 10, 0), "2" + daysLater, "10:00:00"},
        {at(2027, 1, 11, 7, 5), "11" + daysLater, "7:05:00"},
    };
    for (const Case& c : cases) {
        countdown::TrayState state{true, 2, 3600, localEnd(now, c.endMs)};
        const std::string words = countdown::trayWords(state);
        const std::string expected = "(" + c.day + c.time + std::string(countdown::kTrayEnds) + ")";
        EXPECT_NE(words.find(expected), std::string::npos) << words;
    }
}

} // namespace
} // namespace kachirin::win32
