/*
 * Runs one table of preset texts, most of them with a negative number, through reset, start and
 * tick, and checks that the three agree on which presets are empty and on what a load writes. The
 * table loops build a fresh panel for each row, so a new row in kCases is tried in a reset, in a
 * start on preset 1 or 2, and in a tick. Two single scenarios follow: a repeat into a preset that
 * has turned negative, and a time above the field range.
 */
#include "countdown_fixture.h"

#include <string>
#include <vector>

namespace kachirin::countdown::test {
namespace {

// A field being typed in can hold a negative number. START, RESET and the
// tick all count it as 0, the fields' minimum, for the emptiness tests and
// for loading; values above the range stay as read.
struct NegativeCase {
    Texts preset;
    // True when the three values all count as 0; loaded is then left blank and not compared.
    bool empty;
    Texts loaded; // the display a load writes when not empty
};

// "$FFFFFFFF" reads as -1 and so counts as 0, while "x" is no number and reads as 0. Only the
// negative part is replaced: 2, -3, 4 loads as 2:00:04, with nothing borrowed from the hours.
const NegativeCase kCases[] = {
    {{"-5", "0", "3"}, false, {"0", "00", "03"}},
    {{"-1", "-1", "-1"}, true, {}},
    {{"0", "-5", "0"}, true, {}},
    {{"0", "0", "-59"}, true, {}},
    {{"$FFFFFFFF", "0", "0"}, true, {}},
    {{"-2147483648", "-2147483648", "-2147483648"}, true, {}},
    {{"-2147483648", "1", "0"}, false, {"0", "01", "00"}},
    {{"2", "-3", "4"}, false, {"2", "00", "04"}},
    {{"  -7", "x", "5"}, false, {"0", "00", "05"}},
    {{"0", "75", "-1"}, false, {"0", "75", "00"}},
    {{"1000", "0", "0"}, false, {"1000", "00", "00"}},
    {{"0", "0", "99"}, false, {"0", "00", "99"}},
};

std::string describe(const Texts& t)
{
    return "preset \"" + t[0] + "\" \"" + t[1] + "\" \"" + t[2] + '"';
}

const Texts kZero{"0", "00", "00"};
const Texts kPreset3Time{"0", "00", "07"};

TEST(NegativeValues, ResetLoadsThemAsZero)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(describe(c.preset));
        PanelRecord p;
        p.setPreset(1, c.preset[0], c.preset[1], c.preset[2]);
        // No row expects 0:04:59, so a reset that left the display alone would fail.
        p.display = {"0", "04", "59"};
        reset(p);
        EXPECT_EQ(p.display, c.empty ? kZero : c.loaded);
    }
}

TEST(NegativeValues, StartOnPresetOneLoadsOrRefusesAlike)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(describe(c.preset));
        PanelRecord p;
        RecordingEffects fx{p};
        p.setPreset(1, c.preset[0], c.preset[1], c.preset[2]);
        start(p, fx);
        if (c.empty) {
            EXPECT_EQ(fx.log, std::vector<Effect>{Effect::SetOneMessage});
            EXPECT_TRUE(p.stopped());
            EXPECT_EQ(p.display, kZero);
        } else {
            EXPECT_TRUE(fx.log.empty());
            EXPECT_TRUE(p.running());
            EXPECT_EQ(p.display, c.loaded);
        }
    }
}

TEST(NegativeValues, StartCascadePassesOverThemWhenEmpty)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(describe(c.preset));
        PanelRecord p;
        RecordingEffects fx{p};
        // Presets 1 and 3 hold different times, so the display also shows which preset was loaded.
        // Preset 1 must not be picked, as the search moves forward from preset 2.
        p.setPreset(1, "0", "0", "1");
        p.setPreset(2, c.preset[0], c.preset[1], c.preset[2]);
        p.setPreset(3, "0", "0", "7");
        p.setSelectorFlag(2, true);
        start(p, fx);
        EXPECT_TRUE(p.running());
        EXPECT_EQ(p.activePreset(), c.empty ? 3 : 2);
        EXPECT_EQ(p.display, c.empty ? kPreset3Time : c.loaded);
    }
}

TEST(NegativeValues, TickSetOneTestAndHandoverAgree)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(describe(c.preset));
        {
            // Preset 1 retyped while preset 2 counts.
            PanelRecord p;
            RecordingEffects fx{p};
            p.setPreset(1, c.preset[0], c.preset[1], c.preset[2]);
            p.setSelectorFlag(2, true);
            p.display = {"0", "05", "00"};
            p.setRunning();
            tick(p, fx);
            EXPECT_EQ(p.stopped(), c.empty);
            EXPECT_EQ(fx.count(Effect::SetOneMessage), c.empty ? 1 : 0);
            // The second is counted even when the same tick then stops the countdown, so both
            // outcomes leave 0:04:59.
            EXPECT_EQ(p.display, (Texts{"0", "04", "59"}));
        }
        {
            // Preset 1 expires into preset 2.
            PanelRecord p;
            RecordingEffects fx{p};
            p.setPreset(1, "0", "0", "1");
            p.setPreset(2, c.preset[0], c.preset[1], c.preset[2]);
            p.setPreset(3, "0", "0", "7");
            p.display = {"0", "00", "01"};
            p.setRunning();
            tick(p, fx);
            EXPECT_TRUE(p.running());
            EXPECT_EQ(p.activePreset(), c.empty ? 3 : 2);
            // The hand-over loads within the tick that expires preset 1, so the display shows the
            // next full time and not 0:00:00.
            EXPECT_EQ(p.display, c.empty ? kPreset3Time : c.loaded);
        }
    }
}

TEST(NegativeValues, RepeatIntoANegativePresetOneStops)
{
    PanelRecord p;
    RecordingEffects fx{p};
    p.setPreset(1, "0", "0", "1");
    p.repeatBox = true;
    start(p, fx);
    // Retyped after the start has loaded one second, so the new values first matter when the tick
    // expires and repeat leads back to preset 1.
    p.setPreset(1, "0", "-1", "-1");
    tick(p, fx);
    EXPECT_TRUE(p.stopped());
    EXPECT_EQ(p.display, kZero);
    EXPECT_EQ(fx.count(Effect::SetOneMessage), 1);
}

TEST(NegativeValues, ValuesAboveTheRangeCountDownNormally)
{
    PanelRecord p;
    RecordingEffects fx{p};
    p.setPreset(1, "0", "75", "0");
    start(p, fx);
    EXPECT_EQ(p.display, (Texts{"0", "75", "00"}));
    tick(p, fx);
    // Borrowing a second from 75:00 gives 74:59; the surplus minutes are not carried into the
    // hours as 1:14:59.
    EXPECT_EQ(p.display, (Texts{"0", "74", "59"}));
    EXPECT_EQ(p.title, byTitle("0:74:59①"));
}

} // namespace
} // namespace kachirin::countdown::test
