/*
 * Tests the rule functions one at a time, without running a countdown operation or recording
 * effects. The first tests cover plain conversions: text to number, number to text, and limiting
 * to a range. The later ones let the functions act on a PanelRecord and compare what it holds
 * afterwards. Most are tables of inputs and expected results, where a trace names the failing row,
 * so a new edge case usually needs just one more row.
 */
#include "countdown/rules.h"
#include "countdown/testing/panel_record.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace kachirin::countdown::test {
namespace {

// The two ends of the range readValue accepts: 2147483647 is still a number, while 2147483648 is
// not and gives the minimum.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

struct ReadCase {
    std::string text;
    // Expected with the default minimum of 0, so a 0 here may be a number read or the fallback for
    // text that is none. The next test tells the two apart with other minimums.
    std::int32_t value;
};

TEST(ReadValue, TextsAsSigned32BitNumbers)
{
    // Spaces may lead but not trail, and a tab or line break does not count as a space. Leading
    // zeros do not make a number too long: twenty digits ending in 12 still read as 12.
    // Hexadecimal digits fill the 32 bits directly, so "$80000000" is the lowest value and
    // "$FFFFFFFF" is -1. More than 32 bits is refused, not cut down: "$100000001" gives 0, where
    // keeping the low 32 bits would give 1.
    const ReadCase cases[] = {
        {"", 0},
        {"0", 0},
        {"0005", 5},
        {"  12", 12},
        {"12 ", 0},
        {"+7", 7},
        {"-", 0},
        {"+", 0},
        {"1.5", 0},
        {"75", 75},
        {"1000", 1000},
        {"2147483647", kMax32},
        {"2147483648", 0},
        {"-2147483648", kMin32},
        {"-2147483649", 0},
        {"99999999999999999999999", 0},
        {"00000000000000000012", 12},
        {"-0", 0},
        {" -7", -7},
        {"- 5", 0},
        {"+-5", 0},
        {"--5", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"  $1F", 31},
        {"$7FFFFFFF", kMax32},
        {"$80000000", kMin32},
        {"$FFFFFFFF", -1},
        {"$00000000FF", 255},
        {"$100000000", 0},
        {"$100000001", 0},
        {"$1FFFFFFFF", 0},
        {"$FFFFFFFFFFFFFFFFFFFF", 0},
        {"$", 0},
        {"$G", 0},
        {"$ 1F", 0},
        {"-$1F", 0},
        {"0x1F", 0},
        {"\t12", 0},
        {"\n12", 0},
        {"12\n", 0},
        {"   ", 0},
        {"12a", 0},
        {"a12", 0},
        {"1 2", 0},
        {"\xef\xbc\x91\xef\xbc\x92", 0}, // "１２", full-width digits
        {"1e3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(readValue(c.text), c.value);
    }
}

TEST(ReadValue, NonNumbersGiveTheMinimumAndNumbersIgnoreIt)
{
    EXPECT_EQ(readValue("", 5), 5);
    EXPECT_EQ(readValue("abc", -3), -3);
    EXPECT_EQ(readValue("2147483648", 7), 7);
    EXPECT_EQ(readValue("$", 1), 1);
    // No range is applied: a number below the minimum stays as it is.
    EXPECT_EQ(readValue("2", 5), 2);
    EXPECT_EQ(readValue("-7", 0), -7);
}

struct FormCase {
    std::int64_t value;
    std::string plain;
    std::string twoDigits;
};

TEST(NumberForms, PlainDecimalAndTwoDigitForm)
{
    // Padding applies only below 10; from 10 on both forms are the same text, and longer numbers
    // such as 100 or 1000 are not shortened.
    const FormCase cases[] = {
        {0, "0", "00"},
        {7, "7", "07"},
        {9, "9", "09"},
        {10, "10", "10"},
        {12, "12", "12"},
        {59, "59", "59"},
        {75, "75", "75"},
        {100, "100", "100"},
        {999, "999", "999"},
        {1000, "1000", "1000"},
        {kMax32, "2147483647", "2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(plainDecimal(c.value), c.plain);
        EXPECT_EQ(twoDigit(c.value), c.twoDigits);
    }
    EXPECT_EQ(plainDecimal(-5), "-5");
    // The positive counterpart of this value does not fit in 32 bits, so a conversion that negated
    // it at that width would go wrong.
    EXPECT_EQ(plainDecimal(kMin32), "-2147483648");
}

TEST(FieldRange, HoursUpTo999MinutesAndSecondsUpTo59)
{
    for (int field = 0; field < kFieldCount; ++field) {
        SCOPED_TRACE(field);
        const auto range = fieldRange(field);
        EXPECT_EQ(range.min, 0);
        // Fields come in groups of three per preset, hours first, so fields 0, 3 and 6 are the
        // hours.
        EXPECT_EQ(range.max, field % 3 == 0 ? 999 : 59);
    }
}

struct SetterCase {
    int field;
    std::int64_t value;
    std::string text;
};

TEST(SetFieldValue, LimitsToTheFieldsRangeAndWritesPlainDecimal)
{
    // The limit must be applied to the full 64-bit value: 1 shifted left by 40 has only zeros in
    // its low 32 bits, so narrowing it first would write "0" instead of "999".
    const SetterCase cases[] = {
        {0, 0, "0"},
        {0, 999, "999"},
        {0, 1000, "999"},
        {0, -1, "0"},
        {1, 59, "59"},
        {1, 60, "59"},
        {2, 7, "7"},
        {4, -100, "0"},
        {8, 75, "59"},
        {6, 5, "5"},
        {3, std::int64_t{1} << 40, "999"},
        {5, kMin32, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " value " << c.value);
        PanelRecord panel;
        // The filler shows up a write to the wrong field, since the loop below expects "x" in the
        // eight others.
        panel.fields.fill("x");
        setFieldValue(panel, c.field, c.value);
        for (int f = 0; f < kFieldCount; ++f)
            EXPECT_EQ(panel.fields[f], f == c.field ? c.text : "x") << "field " << f;
    }
}

// Calls limitToRange directly, because the field ranges are 0..999 and 0..59 and so never have
// equal ends. With 5..5 the value 70 stays 70, while 0..1, the narrowest range that still limits,
// turns 2 into 1.
TEST(SetFieldValue, NoLimitWhereMinimumEqualsMaximum)
{
    struct LimitCase {
        std::int32_t min;
        std::int32_t max;
        std::int64_t value;
        std::int64_t limited;
    };
    const LimitCase cases[] = {
        {5, 5, 70, 70}, {5, 5, -2, -2}, {5, 5, 5, 5}, {0, 59, 60, 59}, {0, 59, -1, 0}, {0, 1, 2, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(limitToRange(c.value, c.min, c.max), c.limited) << c.min << ".." << c.max << " " << c.value;
}

struct DisplayCase {
    Time time;
    Texts texts;
};

TEST(Display, WriteAndReadBack)
{
    // Writing applies no range and carries nothing over, unlike setFieldValue: 75 minutes stay 75
    // and 1000 hours stay 1000, and reading back returns the same numbers.
    const DisplayCase cases[] = {
        {{0, 5, 0}, {"0", "05", "00"}},   {{100, 0, 7}, {"100", "00", "07"}},
        {{0, 0, 0}, {"0", "00", "00"}},   {{9, 59, 59}, {"9", "59", "59"}},
        {{0, 75, 10}, {"0", "75", "10"}}, {{1000, 0, 99}, {"1000", "00", "99"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts[0] + ":" + c.texts[1] + ":" + c.texts[2]);
        PanelRecord panel;
        writeDisplay(panel, c.time);
        EXPECT_EQ(panel.display, c.texts);
        EXPECT_EQ(readDisplay(panel), c.time);
        EXPECT_EQ(displayAtZero(panel), c.time.empty());
    }
}

TEST(Display, AtZeroComparesTheTexts)
{
    // The last two rows have the value zero but not the exact texts "0", "00", "00", so they do
    // not count as zero. Code that sets the display without writeDisplay has to keep to that form.
    const Texts notAtZero[] = {
        {"0", "00", "01"}, {"1", "00", "00"}, {"0", "01", "00"}, {"00", "00", "00"}, {"0", "0", "0"}};
    for (const auto& texts : notAtZero) {
        PanelRecord panel;
        panel.display = texts;
        EXPECT_FALSE(displayAtZero(panel)) << texts[0] << ' ' << texts[1] << ' ' << texts[2];
    }
    EXPECT_TRUE(displayAtZero(PanelRecord{}));
}

struct SnapshotCase {
    Texts texts;
    Time value;
};

// The snapshot holds the values START, RESET and the tick work on: as read,
// except that a negative value counts as 0.
TEST(PresetSnapshot, ReadsEachPresetsFieldsAndCountsNegativesAsZero)
{
    // Parts are judged one by one: in the row with "1000", "x" and "$1F" the hours stay above the
    // range, the "x" becomes 0 and the hexadecimal text gives 31. "12 " gives 0 because of its
    // trailing space, not because of its size.
    const SnapshotCase cases[] = {
        {{"0", "5", "0"}, {0, 5, 0}},           {{"", "", ""}, {0, 0, 0}},
        {{"0", "0", "1"}, {0, 0, 1}},           {{"-5", "0", "3"}, {0, 0, 3}},
        {{"-1", "-1", "-1"}, {0, 0, 0}},        {{"0", "75", "0"}, {0, 75, 0}},
        {{"1000", "x", "$1F"}, {1000, 0, 31}},  {{"$FFFFFFFF", "1", "2"}, {0, 1, 2}},
        {{"-2147483648", "0", "1"}, {0, 0, 1}}, {{" 3", "12 ", "+4"}, {3, 0, 4}},
    };
    for (const auto& c : cases) {
        for (int preset = 1; preset <= kPresetCount; ++preset) {
            SCOPED_TRACE(testing::Message() << "preset " << preset << " = \"" << c.texts[0] << "\" \""
                                            << c.texts[1] << "\" \"" << c.texts[2] << '"');
            PanelRecord panel;
            // The other two presets must read 9, 9, 9, so a snapshot that mixed up the field
            // positions would fail.
            panel.fields.fill("9");
            panel.setPreset(preset, c.texts[0], c.texts[1], c.texts[2]);
            const PresetSnapshot snapshot(panel);
            for (int p = 1; p <= kPresetCount; ++p)
                EXPECT_EQ(snapshot.preset(p), p == preset ? c.value : (Time{9, 9, 9})) << "preset " << p;
        }
    }
}

TEST(Selector, SelectingSetsOneFlagAndClearingTouchesOneFlag)
{
    // With independent flags the panel does not unset the previous selector, so selectPreset has
    // to do it itself; with radio-button flags the same calls must end in the same state.
    for (bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "radio-button flags" : "independent flags");
        PanelRecord panel;
        panel.exclusiveSelectors = exclusive;
        selectPreset(panel, 3);
        EXPECT_EQ(panel.selectors, (std::array<bool, 3>{false, false, true}));
        selectPreset(panel, 3);
        EXPECT_EQ(panel.selectors, (std::array<bool, 3>{false, false, true}));
        selectPreset(panel, 2);
        EXPECT_EQ(panel.selectors, (std::array<bool, 3>{false, true, false}));
        // Written straight into the record, because in exclusive mode setSelectorFlag would not
        // leave two flags set.
        panel.selectors = {true, true, false};
        clearSelectorFlag(panel, 2);
        EXPECT_EQ(panel.selectors, (std::array<bool, 3>{true, false, false}));
        clearSelectorFlag(panel, 1);
        // Clearing the last flag selects nothing in its place, so a caller must select a preset
        // itself to keep exactly one flag set.
        EXPECT_EQ(panel.selectors, (std::array<bool, 3>{false, false, false}));
    }
}

TEST(States, RunningAndStoppedSwitchTheTimerAndTheButtonsTogether)
{
    PanelRecord panel;
    // The start-up panel is already in the stopped state, so switching to running and back must
    // restore it completely, display and title included.
    const PanelRecord before = panel;
    switchToRunning(panel);
    EXPECT_TRUE(panel.running());
    switchToStopped(panel);
    EXPECT_TRUE(panel.stopped());
    EXPECT_EQ(panel, before);
}

TEST(TitleLine, DisplayTextsThenTheMarkOfThePreset)
{
    PanelRecord panel;
    panel.display = {"0", "04", "59"};
    EXPECT_EQ(titleLine(panel, 1), byTitle("0:04:59①"));
    // Preset 1 stays selected on this panel throughout, so the mark has to come from the argument
    // and not from the selector flags.
    EXPECT_EQ(titleLine(panel, 2), byTitle("0:04:59②"));
    EXPECT_EQ(titleLine(panel, 3), byTitle("0:04:59③"));
    // The texts are joined as they stand, so 75 minutes are neither limited nor carried into the
    // hours.
    panel.display = {"120", "75", "09"};
    EXPECT_EQ(titleLine(panel, 1), byTitle("120:75:09①"));
}

} // namespace
} // namespace kachirin::countdown::test
