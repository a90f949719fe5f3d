#include "window/progress_steps.h"

#include <array>
#include <gtest/gtest.h>

namespace kachirin::window {
namespace {

// One rounding for every channel: what has run, rounded down.
TEST(ProgressSteps, WhatHasRunIsRoundedDown)
{
    struct Case {
        std::optional<double> share;
        int steps;
        std::optional<int> run;
    };
    const std::array<Case, 11> cases{{
        {std::nullopt, 1000, std::nullopt}, // stopped: none shown
        {0.0, 1000, 0},
        {0.5, 1000, 500},
        // Two seconds of three: 666, not 667.
        {2.0 / 3.0, 1000, 666},
        {1.0 / 3.0, 1000, 333},
        // 29 of 50 seconds: the quotient is a hair under 58 %.
        {29.0 / 50.0, 100, 58},
        {1.0, 1000, 1000},
        {1.5, 1000, 1000},
        {-1.0, 1000, 0},
        // The pie keeps a step while any time is left, and is full at the start.
        {0.999, kPieSteps, kPieSteps - 1},
        {0.0, kPieSteps, 0},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(stepsRun(c.share, c.steps), c.run) << c.share.value_or(-9) << " of " << c.steps;
        const std::optional<int> left =
            c.run.has_value() ? std::optional<int>(c.steps - *c.run) : std::nullopt;
        EXPECT_EQ(stepsLeft(c.share, c.steps), left) << c.share.value_or(-9) << " of " << c.steps;
    }
}

// Every whole second of a preset lands on its step, however the quotient rounds.
TEST(ProgressSteps, EverySecondOfAPresetLandsOnItsStep)
{
    for (const int steps : {kPieSteps, 100, 1000})
        for (int loaded = 1; loaded <= 400; ++loaded)
            for (int run = 0; run <= loaded; ++run) {
                const double share = static_cast<double>(run) / loaded;
                ASSERT_EQ(stepsRun(share, steps), run * steps / loaded) << run << " of " << loaded;
            }
}

} // namespace
} // namespace kachirin::window
