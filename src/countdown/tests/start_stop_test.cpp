/*
 * Checks what START and STOP do to a panel. Where a test builds an expected panel, it copies the
 * panel before the call, applies just the changes that should happen and compares the whole, so a
 * change to anything else fails too. Together the tests pin the order of work in start: a display
 * at zero loads the selected preset, passing over empty ones, while a display with time left is
 * kept. Only then does an empty preset 1 refuse the run, and what was loaded or selected before
 * that stays. Writing the title is left to the first tick.
 */
#include "countdown_fixture.h"

#include <string>
#include <vector>

namespace kachirin::countdown::test {
namespace {

using StartTest = CountdownTest;

// The three presets as set for a table row: preset 1 always set, preset 2
// and 3 set or left at 0.
const Texts kPreset1{"0", "0", "11"};
const Texts kPreset2{"0", "0", "22"};
const Texts kPreset3{"0", "0", "33"};

struct FreshStartCase {
    int activeBefore;
    bool preset2Empty;
    bool preset3Empty;
    int activeAfter;
    Texts display;
};

TEST_F(StartTest, FreshStartCascadeOverEmptyPresets)
{
    // The search goes upwards and, past preset 3, falls to preset 1. With 2 active but empty, 3 is
    // loaded if set, else 1. With 3 active but empty, 1 is loaded even if 2 is set, so the search
    // never goes back to 2.
    const FreshStartCase cases[] = {
        {1, false, false, 1, {"0", "00", "11"}}, {1, true, false, 1, {"0", "00", "11"}},
        {1, false, true, 1, {"0", "00", "11"}},  {1, true, true, 1, {"0", "00", "11"}},
        {2, false, false, 2, {"0", "00", "22"}}, {2, false, true, 2, {"0", "00", "22"}},
        {2, true, false, 3, {"0", "00", "33"}},  {2, true, true, 1, {"0", "00", "11"}},
        {3, false, false, 3, {"0", "00", "33"}}, {3, true, false, 3, {"0", "00", "33"}},
        {3, false, true, 1, {"0", "00", "11"}},  {3, true, true, 1, {"0", "00", "11"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "active " << c.activeBefore << ", preset 2 " << (c.preset2Empty ? "empty" : "set")
                     << ", preset 3 " << (c.preset3Empty ? "empty" : "set"));
        PanelRecord p;
        RecordingEffects fx{p};
        p.setPreset(1, kPreset1[0], kPreset1[1], kPreset1[2]);
        if (!c.preset2Empty)
            p.setPreset(2, kPreset2[0], kPreset2[1], kPreset2[2]);
        if (!c.preset3Empty)
            p.setPreset(3, kPreset3[0], kPreset3[1], kPreset3[2]);
        p.setSelectorFlag(c.activeBefore, true);

        // Copied before start runs; the title and the preset texts are not altered below, so start
        // must leave them alone.
        PanelRecord expected = p;
        expected.setSelectorFlag(c.activeAfter, true);
        expected.display = c.display;
        expected.setRunning();

        start(p, fx);
        EXPECT_EQ(p, expected);
        EXPECT_TRUE(fx.log.empty());
    }
}

TEST_F(StartTest, LoadsValuesAsReadWithoutCarrying)
{
    // Each unit is taken by itself. Minutes and seconds are padded to two digits and hours are
    // not; 75 minutes and 120 seconds stay as they are instead of turning into 1 hour 15 and 2
    // minutes.
    panel.setPreset(1, "100", "5", "0");
    start(panel, effects);
    EXPECT_EQ(panel.display, (Texts{"100", "05", "00"}));

    PanelRecord other;
    RecordingEffects fx{other};
    other.setPreset(1, "0", "75", "120");
    start(other, fx);
    EXPECT_EQ(other.display, (Texts{"0", "75", "120"}));
    EXPECT_TRUE(other.running());
}

TEST_F(StartTest, LeavesTheTitleForTheFirstTick)
{
    panel.setPreset(1, "0", "1", "30");
    // Deliberately at odds with the 0:01:30 to be loaded, so a start that rewrote the title would
    // be noticed.
    panel.title = byTitle("0:00:00①");
    start(panel, effects);
    EXPECT_EQ(panel.display, (Texts{"0", "01", "30"}));
    EXPECT_TRUE(panel.running());
    EXPECT_EQ(panel.title, byTitle("0:00:00①"));
}

struct RefusalCase {
    const char* name;
    int activeBefore;
    Texts preset2;
    Texts preset3;
    Texts displayBefore;
    int activeAfter;
    Texts displayAfter;
};

// An empty preset 1 refuses every START, and what the run did before the
// refusal stays.
TEST_F(StartTest, EmptyPresetOneRefusesAndKeepsWhatTheRunDid)
{
    // A set preset 2 is loaded as 0 02 00 and stays selected although the run is refused; an empty
    // one passes the selection on to 3, which then shows 0 00 09. The resume rows keep 0 03 17 and
    // their selection, because with time left on the display nothing is loaded.
    const RefusalCase cases[] = {
        {"all empty, preset 1 active",
         1,
         {"0", "0", "0"},
         {"0", "0", "0"},
         {"0", "00", "00"},
         1,
         {"0", "00", "00"}},
        {"all empty, preset 2 active",
         2,
         {"0", "0", "0"},
         {"0", "0", "0"},
         {"0", "00", "00"},
         1,
         {"0", "00", "00"}},
        {"preset 2 set and active",
         2,
         {"0", "2", "0"},
         {"0", "0", "0"},
         {"0", "00", "00"},
         2,
         {"0", "02", "00"}},
        {"preset 3 set and active",
         3,
         {"0", "0", "0"},
         {"1", "0", "0"},
         {"0", "00", "00"},
         3,
         {"1", "00", "00"}},
        {"preset 2 empty, passed on to 3",
         2,
         {"", "", ""},
         {"0", "0", "9"},
         {"0", "00", "00"},
         3,
         {"0", "00", "09"}},
        {"preset 3 empty, passed on to 1",
         3,
         {"0", "10", "0"},
         {"0", "0", "0"},
         {"0", "00", "00"},
         1,
         {"0", "00", "00"}},
        {"resume", 1, {"0", "5", "0"}, {"0", "0", "0"}, {"0", "03", "17"}, 1, {"0", "03", "17"}},
        {"resume with preset 2 active",
         2,
         {"0", "5", "0"},
         {"0", "0", "0"},
         {"0", "03", "17"},
         2,
         {"0", "03", "17"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRecord p;
        RecordingEffects fx{p};
        // A zero, a blank and a text that is no number still add up to an empty preset.
        p.setPreset(1, "0", "", "x");
        p.setPreset(2, c.preset2[0], c.preset2[1], c.preset2[2]);
        p.setPreset(3, c.preset3[0], c.preset3[1], c.preset3[2]);
        p.setSelectorFlag(c.activeBefore, true);
        p.display = c.displayBefore;
        p.title = byTitle("0:03:17①");

        // There is no setRunning on this copy: after a refusal the timer and the buttons must be
        // as they were.
        PanelRecord expected = p;
        expected.setSelectorFlag(c.activeAfter, true);
        expected.display = c.displayAfter;

        start(p, fx);
        EXPECT_EQ(p, expected);
        EXPECT_EQ(fx.log, std::vector<Effect>{Effect::SetOneMessage});
        // The timer must already be off when the message comes up, not just after start returns.
        EXPECT_TRUE(fx.timerAlwaysOffAtSetOne());
    }
}

TEST_F(StartTest, AfterARefusalTheNextStartResumesFromTheLoadedPreset)
{
    panel.setPreset(2, "0", "2", "0");
    panel.setSelectorFlag(2, true);
    start(panel, effects);
    ASSERT_TRUE(panel.stopped());
    ASSERT_EQ(panel.display, (Texts{"0", "02", "00"}));

    // This lifts the refusal, but the 7 seconds are not loaded: the display still holds the 2
    // minutes of the refused start, so the next one resumes.
    panel.setPreset(1, "0", "0", "7");
    // Drops the refusal's message, so that the empty log below speaks for the second start alone.
    effects.forget();
    start(panel, effects);
    EXPECT_TRUE(panel.running());
    EXPECT_EQ(panel.display, (Texts{"0", "02", "00"}));
    EXPECT_EQ(panel.activePreset(), 2);
    EXPECT_TRUE(effects.log.empty());
    ticks(1);
    EXPECT_EQ(panel.title, byTitle("0:01:59②"));
}

TEST_F(StartTest, ResumeLoadsNothingWhateverIsSelected)
{
    panel.display = {"0", "03", "17"}; // where STOP left it
    panel.setPreset(1, "0", "9", "9");
    panel.setSelectorFlag(3, true); // an empty preset
    PanelRecord expected = panel;
    expected.setRunning();

    start(panel, effects);
    EXPECT_EQ(panel, expected);
    ticks(1);
    EXPECT_EQ(panel.display, (Texts{"0", "03", "16"}));
    // The mark follows the selected preset, even though the time being counted was never loaded
    // from it.
    EXPECT_EQ(panel.title, byTitle("0:03:16③"));
}

TEST_F(StartTest, AfterTheChainStoppedStartLoadsPresetOneAfresh)
{
    panel.setPreset(1, "0", "0", "2");
    start(panel, effects);
    // Presets 2 and 3 are empty, so the second tick ends the chain at zero. That zero is what
    // makes the next START load again, now with the edited 4 seconds.
    ticks(2);
    ASSERT_TRUE(panel.stopped());
    ASSERT_EQ(panel.display, (Texts{"0", "00", "00"}));
    panel.setPreset(1, "0", "0", "4");
    start(panel, effects);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "04"}));
    EXPECT_TRUE(panel.running());
}

TEST_F(StartTest, StopChangesOnlyTheTimerAndTheButtons)
{
    panel.setPreset(1, "0", "5", "0");
    panel.setPreset(3, "1", "0", "0");
    panel.repeatBox = true;
    start(panel, effects);
    // 300 seconds less 103 leaves 197, which is 3 minutes 17.
    ticks(103);
    ASSERT_EQ(panel.display, (Texts{"0", "03", "17"}));
    // Preset 3 holds a full hour, so a later START that loaded instead of resuming could not end
    // at 0 03 16.
    panel.setSelectorFlag(3, true);

    PanelRecord expected = panel;
    expected.timer = false;
    expected.visible = {true, false, true, true};
    stop(panel);
    EXPECT_EQ(panel, expected);

    // START then goes on from where STOP left the display.
    start(panel, effects);
    ticks(1);
    EXPECT_EQ(panel.display, (Texts{"0", "03", "16"}));
    EXPECT_TRUE(effects.log.empty());
}

} // namespace
} // namespace kachirin::countdown::test
