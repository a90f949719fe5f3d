#pragma once

#include "countdown/operations.h"
#include "countdown/testing/panel_record.h"
#include "countdown/testing/recording_effects.h"

#include <gtest/gtest.h>

namespace kachirin::countdown::test {

// A panel at its start-up values and a recorder for the effects.
class CountdownTest : public ::testing::Test {
protected:
    PanelRecord panel;
    RecordingEffects effects{panel};

    // Ticks come only while the timer is on.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            if (!panel.timer) {
                ADD_FAILURE() << "tick " << i + 1 << " of " << n << " would come with the timer off";
                return;
            }
            tick(panel, effects);
        }
    }
};

} // namespace kachirin::countdown::test
