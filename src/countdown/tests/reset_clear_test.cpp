/*
 * Checks reset and clear mostly by comparing whole panel records, so that a change to anything but
 * the expected parts fails as well. Several tests go on to start or tick, because the display a
 * reset or clear leaves decides what START does next: at zero it loads a preset, otherwise it
 * carries on from the time shown.
 */
#include "countdown_fixture.h"

#include <string>

namespace kachirin::countdown::test {
namespace {

using ResetClearTest = CountdownTest;

struct ResetCase {
    const char* name;
    int active;
    Texts activePreset;
    // The texts after the load: minutes and seconds are padded to two digits, so "5" becomes "05",
    // while hours stay plain.
    Texts display;
};

// RESET loads the active preset whatever the display shows and changes
// nothing but the display.
TEST_F(ResetClearTest, ResetLoadsTheActivePreset)
{
    const ResetCase cases[] = {
        {"preset 1", 1, {"0", "10", "0"}, {"0", "10", "00"}},
        {"preset 2", 2, {"1", "5", "7"}, {"1", "05", "07"}},
        {"preset 3", 3, {"120", "10", "9"}, {"120", "10", "09"}},
        {"empty active preset", 2, {"0", "0", "0"}, {"0", "00", "00"}},
        {"seconds field emptied", 3, {"0", "5", ""}, {"0", "05", "00"}},
        {"no numbers", 1, {"x", "1.5", "$"}, {"0", "00", "00"}},
        {"above the ranges", 1, {"1000", "75", "99"}, {"1000", "75", "99"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRecord p;
        // Different digits in the fields expose a load from the wrong preset: preset 2 would show
        // 4:05:06, for example.
        p.fields = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        p.setPreset(c.active, c.activePreset[0], c.activePreset[1], c.activePreset[2]);
        p.setSelectorFlag(c.active, true);
        p.repeatBox = true;
        p.display = {"0", "04", "59"};
        p.title = byTitle("0:04:59②");
        // Copied after the setup is complete, so fields, selectors, repeat, buttons, timer and
        // title must all come through the reset unchanged.
        PanelRecord expected = p;
        expected.display = c.display;

        reset(p);
        EXPECT_EQ(p, expected);
        reset(p);
        EXPECT_EQ(p, expected) << "a second RESET";
    }
}

TEST_F(ResetClearTest, StopResetStartRestartsTheFullTime)
{
    panel.setPreset(1, "0", "10", "0");
    start(panel, effects);
    ticks(5);
    ASSERT_EQ(panel.display, (Texts{"0", "09", "55"}));
    stop(panel);
    PanelRecord expected = panel;
    expected.display = {"0", "10", "00"};
    reset(panel);
    EXPECT_EQ(panel, expected);

    start(panel, effects);
    EXPECT_TRUE(panel.running());
    // One tick from the reloaded 0:10:00 gives 0:09:59; had START carried on from before the
    // reset, it would show 0:09:54.
    ticks(1);
    EXPECT_EQ(panel.display, (Texts{"0", "09", "59"}));
    EXPECT_EQ(panel.title, byTitle("0:09:59①"));
}

TEST_F(ResetClearTest, ResetOfAnEmptyPresetMakesTheNextStartFresh)
{
    panel.setPreset(1, "0", "0", "8");
    panel.setPreset(3, "0", "0", "6");
    // With 3:17 left on the display START would carry on. The reset loads the empty preset 2 as
    // zero, so START looks for a time afresh and passes on to preset 3.
    panel.display = {"0", "03", "17"};
    panel.setSelectorFlag(2, true);
    reset(panel);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "00"}));
    EXPECT_EQ(panel.activePreset(), 2);
    start(panel, effects);
    EXPECT_EQ(panel.activePreset(), 3);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "06"}));
}

TEST_F(ResetClearTest, ResetKeepsTheTitleAndClearRestoresIt)
{
    panel.setPreset(1, "0", "0", "2");
    start(panel, effects);
    // The second tick uses up preset 1, and with the other presets empty the countdown ends there,
    // leaving the title that tick wrote.
    ticks(2);
    ASSERT_TRUE(panel.stopped());
    ASSERT_EQ(panel.title, byTitle("0:00:00①"));
    reset(panel);
    EXPECT_EQ(panel.title, byTitle("0:00:00①"));
    clear(panel);
    EXPECT_EQ(panel.title, kApplicationTitle);
}

TEST_F(ResetClearTest, ClearGivesBackTheStartUpPanel)
{
    panel.fields = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    panel.setPreset(2, "-5", "abc", "");
    panel.setPreset(3, "1000", "75", "$FF");
    panel.setSelectorFlag(3, true);
    panel.repeatBox = true;
    panel.display = {"0", "04", "59"};
    panel.title = byTitle("0:04:59③");
    clear(panel);
    EXPECT_EQ(panel, PanelRecord{});

    // Clearing has emptied preset 1 too, so START shows the set-1 message and the panel stays
    // stopped.
    start(panel, effects);
    EXPECT_EQ(effects.log, std::vector<Effect>{Effect::SetOneMessage});
    EXPECT_TRUE(panel.stopped());
}

TEST_F(ResetClearTest, ClearLeavesOneFlagSetWithIndependentFlags)
{
    // Without the radio-button grouping, setting flag 1 does not unset the others, so clear has to
    // unset flags 2 and 3 itself.
    panel.exclusiveSelectors = false;
    panel.selectors = {false, true, true};
    clear(panel);
    EXPECT_EQ(panel.selectors, (std::array<bool, 3>{true, false, false}));
}

} // namespace
} // namespace kachirin::countdown::test
