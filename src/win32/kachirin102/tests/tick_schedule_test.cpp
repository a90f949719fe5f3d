// When Timer1's ticks fall due.
#include "kachirin102/tick_schedule.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace kachirin::win32 {
namespace {

TEST(TickSchedule, TicksKeepToTheirTimesHoweverLateEachComes)
{
    struct Case {
        const char* what;
        std::vector<std::int64_t> fired; // timer messages, ms after the switch-on
        std::vector<bool> ticks;         // which of them tick
        std::int64_t nextDue;
    };
    const std::array<Case, 5> cases{{
        {"on time", {1000, 2000, 3000}, {true, true, true}, 4000},
        // A message 15 ms late does not push the next tick back.
        {"late by a timer step", {1015, 2015, 3015}, {true, true, true}, 4000},
        {"a message a little early counts", {999, 1999}, {true, true}, 3000},
        {"too early is no tick", {900, 1000}, {false, true}, 2000},
        // Busy for 2.5 s: one late tick, none made up for.
        {"busy past two periods", {1000, 4500, 5000}, {true, true, true}, 6000},
    }};
    for (const Case& c : cases) {
        TickSchedule schedule;
        schedule.start(10'000);
        for (std::size_t i = 0; i < c.fired.size(); ++i)
            EXPECT_EQ(schedule.fire(10'000 + c.fired[i]), c.ticks[i]) << c.what << ", message " << i;
        EXPECT_EQ(schedule.nextDue(), 10'000 + c.nextDue) << c.what;
    }
}

TEST(TickSchedule, TheFirstTickComesAFullPeriodAfterTheSwitchOn)
{
    TickSchedule schedule;
    schedule.start(500);
    EXPECT_EQ(schedule.delayFrom(500), 1000);
    EXPECT_EQ(schedule.delayFrom(1499), 1);
    EXPECT_EQ(schedule.delayFrom(1700), 1); // overdue: as soon as can be
}

} // namespace
} // namespace kachirin::win32
