/*
 * Follows the countdown second by second, from plain borrowing to expiry, hand-over and REPEAT. A
 * tick takes one second off the display; when that reaches zero it raises the window and the
 * sound, then loads the next set preset or ends the chain, all in the same tick. The selected
 * preset decides where the chain goes on and which mark the title bears. A tick that finds preset
 * 1 empty first switches the timer off, selects preset 1 and shows the message, yet still counts
 * its second and handles an expiry. Tests with their own panel pair it with its own effects, so
 * each log starts empty.
 */
#include "countdown_fixture.h"

#include <string>
#include <vector>

namespace kachirin::countdown::test {
namespace {

using TickTest = CountdownTest;

// Builds the title from the display's own texts; byTitle of an empty text supplies just the fixed
// rest that follows the clock and the mark.
std::string titleFor(const Texts& display, const std::string& mark)
{
    return display[0] + ":" + display[1] + ":" + display[2] + mark + byTitle("");
}

struct StepCase {
    Texts before;
    Texts after;
};

TEST_F(TickTest, OneSecondOffWithBorrow)
{
    // A borrow sets the lower units to 59 but does not tidy the rest: 0 75 00 becomes 0 74 59 and
    // 0 00 99 becomes 0 00 98. No row reaches zero, so the log must stay empty.
    const StepCase cases[] = {
        {{"0", "01", "30"}, {"0", "01", "29"}},    {{"0", "01", "00"}, {"0", "00", "59"}},
        {{"1", "00", "00"}, {"0", "59", "59"}},    {{"0", "10", "00"}, {"0", "09", "59"}},
        {{"10", "00", "00"}, {"9", "59", "59"}},   {{"2", "00", "10"}, {"2", "00", "09"}},
        {{"0", "00", "02"}, {"0", "00", "01"}},    {{"999", "59", "59"}, {"999", "59", "58"}},
        {{"100", "00", "00"}, {"99", "59", "59"}}, {{"0", "75", "00"}, {"0", "74", "59"}},
        {{"0", "00", "99"}, {"0", "00", "98"}},    {{"1000", "00", "00"}, {"999", "59", "59"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(titleFor(c.before, ""));
        PanelRecord p;
        RecordingEffects fx{p};
        // Never loaded here, but needed: with preset 1 empty the tick would stop the timer and
        // show the message.
        p.setPreset(1, "0", "0", "1");
        p.display = c.before;
        p.setRunning();
        PanelRecord expected = p;
        expected.display = c.after;
        expected.title = titleFor(c.after, "①");

        tick(p, fx);
        EXPECT_EQ(p, expected);
        EXPECT_TRUE(fx.log.empty());
    }
}

TEST_F(TickTest, CountdownFromOneMinuteThroughExpiry)
{
    panel.setPreset(1, "0", "1", "0");
    start(panel, effects);
    for (int t = 1; t <= 59; ++t) {
        SCOPED_TRACE(testing::Message() << "tick " << t);
        ticks(1);
        // Tick 1 leaves 59 seconds and tick 59 leaves 1, so the sixtieth, taken after the loop, is
        // the one that expires.
        const Texts expected{"0", "00", twoDigit(60 - t)};
        ASSERT_EQ(panel.display, expected);
        ASSERT_EQ(panel.title, titleFor(expected, "①"));
        ASSERT_TRUE(panel.running());
    }
    EXPECT_TRUE(effects.log.empty());

    ticks(1);
    // The order counts as well: the window comes up before the sound is played.
    EXPECT_EQ(effects.log, (std::vector<Effect>{Effect::TimeUpWindow, Effect::Sound}));
    EXPECT_EQ(effects.soundFiles, std::vector<std::string>{"Chime.wav"});
    EXPECT_TRUE(panel.stopped());
    EXPECT_EQ(panel.activePreset(), 1);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "00"}));
    EXPECT_EQ(panel.title, byTitle("0:00:00①"));
}

TEST_F(TickTest, ExpiryHandsOverPassingEmptyPresets)
{
    panel.setPreset(1, "0", "0", "5");
    panel.setPreset(3, "0", "0", "3");
    start(panel, effects);
    ticks(4);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "01"}));
    panel.setPreset(3, "0", "0", "4"); // counts when preset 3 is loaded
    // The fifth tick takes the last second and loads preset 3 at once, so the display goes from 1
    // to 4 and zero is never left standing.
    ticks(1);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "04"}));
    EXPECT_EQ(panel.activePreset(), 3);
    EXPECT_EQ(panel.title, byTitle("0:00:04③"));
    EXPECT_TRUE(panel.running());
    EXPECT_EQ(effects.count(Effect::TimeUpWindow), 1);
    EXPECT_EQ(effects.count(Effect::Sound), 1);

    ticks(3);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "01"}));
    ticks(1);
    EXPECT_TRUE(panel.stopped());
    EXPECT_EQ(panel.display, (Texts{"0", "00", "00"}));
    EXPECT_EQ(panel.activePreset(), 1);
    EXPECT_EQ(panel.title, byTitle("0:00:00①"));
    EXPECT_EQ(effects.count(Effect::TimeUpWindow), 2);
    EXPECT_EQ(effects.count(Effect::Sound), 2);
}

TEST_F(TickTest, RepeatCyclesThroughPresetsOneAndThree)
{
    panel.setPreset(1, "0", "0", "5");
    panel.setPreset(3, "0", "0", "3");
    panel.repeatBox = true;
    start(panel, effects);
    // A cycle is 5 + 3 ticks with two expiries. The hand-over costs no tick of its own, so a
    // preset of 5 seconds lasts exactly five ticks, and after cycle 3, for example, the window has
    // come up six times.
    for (int cycle = 1; cycle <= 5; ++cycle) {
        SCOPED_TRACE(testing::Message() << "cycle " << cycle);
        ticks(5);
        ASSERT_EQ(panel.display, (Texts{"0", "00", "03"}));
        ASSERT_EQ(panel.activePreset(), 3);
        ticks(3);
        ASSERT_EQ(panel.display, (Texts{"0", "00", "05"}));
        ASSERT_EQ(panel.activePreset(), 1);
        ASSERT_EQ(panel.title, byTitle("0:00:05①"));
        ASSERT_TRUE(panel.running());
        ASSERT_EQ(effects.count(Effect::TimeUpWindow), 2 * cycle);
        ASSERT_EQ(effects.count(Effect::Sound), 2 * cycle);
    }
    // REPEAT counts as it stands at the expiry.
    panel.repeatBox = false;
    // One more cycle: after five ticks preset 1 still hands over to preset 3, since REPEAT matters
    // only at the end of the chain, and three ticks later the chain stops.
    ticks(8);
    EXPECT_TRUE(panel.stopped());
    EXPECT_EQ(panel.display, (Texts{"0", "00", "00"}));
}

TEST_F(TickTest, RepeatWithOnlyPresetOneGoesRoundInOneTick)
{
    panel.setPreset(1, "0", "0", "2");
    panel.repeatBox = true;
    start(panel, effects);
    // Presets 2 and 3 are empty, so each second tick passes both and loads preset 1 again, taking
    // the display from 1 straight back to 2.
    for (int expiry = 1; expiry <= 5; ++expiry) {
        ticks(1);
        ASSERT_EQ(panel.display, (Texts{"0", "00", "01"}));
        ticks(1);
        ASSERT_EQ(panel.display, (Texts{"0", "00", "02"}));
        ASSERT_EQ(panel.activePreset(), 1);
        ASSERT_EQ(panel.title, byTitle("0:00:02①"));
        ASSERT_TRUE(panel.running());
        ASSERT_EQ(effects.count(Effect::TimeUpWindow), expiry);
    }
    EXPECT_EQ(effects.count(Effect::SetOneMessage), 0);
}

TEST_F(TickTest, StartedAtPresetTwoRunsTwoAndThreeOnly)
{
    // Preset 1 is set too, which shows that with REPEAT off the chain ends after preset 3 instead
    // of coming round to it.
    for (int p = 1; p <= 3; ++p)
        panel.setPreset(p, "0", "0", "2");
    panel.setSelectorFlag(2, true);
    start(panel, effects);
    ticks(2);
    EXPECT_EQ(panel.activePreset(), 3);
    EXPECT_EQ(panel.title, byTitle("0:00:02③"));
    ticks(2);
    EXPECT_TRUE(panel.stopped());
    EXPECT_EQ(panel.activePreset(), 1);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "00"}));
    EXPECT_EQ(effects.count(Effect::TimeUpWindow), 2);
}

TEST_F(TickTest, PresetOneEmptiedStopsWithTheMessageAndStillCounts)
{
    // Each of these reads as an empty preset; even "5 " does, because of the space behind the
    // digit.
    const Texts emptied[] = {{"0", "0", "0"}, {"", "", ""},     {"0", "0", ""},
                             {"0", "0", "x"}, {"0", "0", "5 "}, {"0", "0", "-"}};
    for (const auto& texts : emptied) {
        SCOPED_TRACE("preset 1 = \"" + texts[0] + "\" \"" + texts[1] + "\" \"" + texts[2] + '"');
        PanelRecord p;
        RecordingEffects fx{p};
        p.setPreset(1, "0", "0", "5");
        p.setPreset(2, "0", "5", "0");
        p.setSelectorFlag(2, true);
        start(p, fx);
        ASSERT_EQ(p.display, (Texts{"0", "05", "00"}));
        // Emptied only after start, which would otherwise have refused. Preset 2 is counting, yet
        // the next tick stops for preset 1.
        p.setPreset(1, texts[0], texts[1], texts[2]);

        tick(p, fx);
        EXPECT_EQ(fx.log, std::vector<Effect>{Effect::SetOneMessage});
        EXPECT_EQ(fx.timerOffAtSetOne, std::vector<bool>{true});
        EXPECT_TRUE(p.stopped());
        EXPECT_EQ(p.activePreset(), 1);
        // The second is still taken off, from 5:00 to 4:59, while the title already bears the mark
        // of preset 1.
        EXPECT_EQ(p.display, (Texts{"0", "04", "59"}));
        EXPECT_EQ(p.title, byTitle("0:04:59①"));
    }
}

TEST_F(TickTest, SetOneStopOnAnExpiryTickStillRunsTheChain)
{
    panel.setPreset(1, "0", "0", "1");
    panel.setPreset(2, "0", "0", "30");
    start(panel, effects);
    panel.setPreset(1, "0", "0", "");
    ticks(1);
    // The message comes first, so the check of preset 1 precedes the expiry. The chain then loads
    // preset 2, but the timer stays off and its 30 seconds wait for a START.
    EXPECT_EQ(effects.log, (std::vector<Effect>{Effect::SetOneMessage, Effect::TimeUpWindow, Effect::Sound}));
    EXPECT_TRUE(effects.timerAlwaysOffAtSetOne());
    EXPECT_EQ(panel.activePreset(), 2);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "30"}));
    EXPECT_EQ(panel.title, byTitle("0:00:30②"));
    EXPECT_TRUE(panel.stopped());
}

// The chain then starts from preset 1 even when preset 3 was counting.
TEST_F(TickTest, SetOneStopOnAnExpiryTickChainsFromPresetOne)
{
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "REPEAT on" : "REPEAT off");
        PanelRecord p;
        RecordingEffects fx{p};
        p.repeatBox = repeat;
        p.setPreset(1, "0", "0", "1");
        p.setPreset(3, "0", "0", "1");
        p.setSelectorFlag(3, true);
        start(p, fx);
        p.setPreset(1, "0", "0", "0");
        p.setPreset(3, "0", "0", "40");
        // The stop moves the selection from 3 to 1 before the expiry is handled. The chain
        // therefore runs from 1 past the empty 2 to 3 and loads the new 40 seconds, whereas from 3
        // it would have been at its end. REPEAT is not consulted on that way, so both rounds
        // agree.
        tick(p, fx);
        EXPECT_EQ(fx.log, (std::vector<Effect>{Effect::SetOneMessage, Effect::TimeUpWindow, Effect::Sound}));
        EXPECT_EQ(p.activePreset(), 3);
        EXPECT_EQ(p.display, (Texts{"0", "00", "40"}));
        EXPECT_EQ(p.title, byTitle("0:00:40③"));
        EXPECT_TRUE(p.stopped());
    }
}

TEST_F(TickTest, SetOneStopWhenTheChainComesBackToAnEmptyPresetOne)
{
    panel.setPreset(1, "0", "0", "1");
    panel.repeatBox = true;
    start(panel, effects);
    panel.setPreset(1, "", "", "");
    ticks(1);
    // Preset 1 is found empty by the check and again when the chain comes round, but the message
    // is shown just once.
    EXPECT_EQ(effects.log, (std::vector<Effect>{Effect::SetOneMessage, Effect::TimeUpWindow, Effect::Sound}));
    EXPECT_TRUE(panel.stopped());
    EXPECT_EQ(panel.activePreset(), 1);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "00"}));
    EXPECT_EQ(panel.title, byTitle("0:00:00①"));
}

TEST_F(TickTest, SelectorMovedMidCountDecidesTheTitleAndTheHandover)
{
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "REPEAT on" : "REPEAT off");
        PanelRecord p;
        RecordingEffects fx{p};
        p.repeatBox = repeat;
        p.setPreset(1, "0", "0", "3");
        p.setPreset(2, "0", "0", "20");
        p.setPreset(3, "0", "0", "30");
        start(p, fx);
        tick(p, fx);
        EXPECT_EQ(p.title, byTitle("0:00:02①"));
        // Moving the selection leaves the time left alone: the next tick goes on from 2 to 1 and
        // only the mark changes.
        p.setSelectorFlag(3, true);
        tick(p, fx);
        EXPECT_EQ(p.title, byTitle("0:00:01③"));
        tick(p, fx);
        EXPECT_EQ(fx.count(Effect::TimeUpWindow), 1);
        // The expiry counts as that of preset 3, the end of the chain. REPEAT thus leads back to
        // preset 1 with 3 seconds, and without it the countdown stops; the 20 seconds of preset 2
        // are passed by either way.
        if (repeat) {
            EXPECT_TRUE(p.running());
            EXPECT_EQ(p.activePreset(), 1);
            EXPECT_EQ(p.display, (Texts{"0", "00", "03"}));
        } else {
            EXPECT_TRUE(p.stopped());
            EXPECT_EQ(p.activePreset(), 1);
            EXPECT_EQ(p.display, (Texts{"0", "00", "00"}));
        }
    }
}

TEST_F(TickTest, SelectorMovedToPresetTwoHandsOverToPresetThree)
{
    panel.setPreset(1, "0", "0", "2");
    panel.setPreset(2, "0", "0", "20");
    panel.setPreset(3, "0", "0", "30");
    start(panel, effects);
    // Preset 1's two seconds run on, but at their end the chain goes on from 2, so 30 seconds are
    // loaded and not 20.
    panel.setSelectorFlag(2, true);
    ticks(2);
    EXPECT_EQ(panel.activePreset(), 3);
    EXPECT_EQ(panel.display, (Texts{"0", "00", "30"}));
    EXPECT_TRUE(panel.running());
}

} // namespace
} // namespace kachirin::countdown::test
