#include "window/preset_field_rules.h"

#include <array>
#include <gtest/gtest.h>

namespace kachirin::window {
namespace {

TEST(PresetFieldRules, TheKeyFilterTakesDigitsSignsTheSeparatorAndControlCharactersButEnter)
{
    struct Case {
        char32_t character;
        bool accepted;
    };
    const std::array<Case, 15> cases{{
        {U'0', true},
        {U'9', true},
        {U'+', true},
        {U'-', true},
        {U',', true}, // the separator given below
        {U'.', false},
        {U'\b', true},
        {U'\x16', true}, // Backspace, Ctrl+V
        {U'\t', true},
        {U'\r', false},
        {U' ', false},
        {U'a', false},
        {U'S', false},
        {U'０', false}, // a full-width digit
        {U'𝟎', false},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(PresetFieldRules::accepts(c.character, U","), c.accepted) << static_cast<int>(c.character);
    EXPECT_TRUE(PresetFieldRules::accepts(U'.', U"."));
    // A separator of more than one character is none.
    EXPECT_FALSE(PresetFieldRules::accepts(U'.', U".."));
}

// A step reads the text as it stands, moves by one and keeps to the range, never wrapping.
TEST(PresetFieldRules, AStepKeepsToTheRange)
{
    struct Case {
        int field;
        const char* text;
        int delta;
        const char* after;
    };
    const std::array<Case, 9> cases{{
        {1, "5", 1, "6"},
        {1, "5", -1, "4"},
        {1, "59", 1, "59"},
        {1, "0", -1, "0"},
        {1, "", 1, "1"},
        {1, "75", -1, "59"},
        {1, "007", 1, "8"},
        {0, "998", 1, "999"},
        {0, "999", 1, "999"},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(PresetFieldRules::ofField(c.field).stepped(c.text, c.delta), c.after)
            << "field " << c.field << " " << c.text << " by " << c.delta;
}

// Leaving the field brings a number out of range to the nearer limit and leaves any other text as typed.
TEST(PresetFieldRules, TheExitCorrectionTouchesOnlyAValueOutOfRange)
{
    struct Case {
        int field;
        const char* text;
        std::optional<std::string> after;
    };
    const std::array<Case, 7> cases{{
        {1, "75", "59"},
        {0, "1000", "999"},
        {2, "-3", "0"},
        {2, "007", std::nullopt},
        {2, "+5", std::nullopt},
        {2, "abc", std::nullopt},
        {0, "$3E8", "999"}, // hexadecimal 1000
    }};
    for (const Case& c : cases)
        EXPECT_EQ(PresetFieldRules::ofField(c.field).corrected(c.text), c.after)
            << "field " << c.field << " " << c.text;
}

TEST(PresetFieldRules, TheRangesAreTheFields)
{
    EXPECT_EQ(PresetFieldRules::ofField(0).maxValue(), 999);
    EXPECT_EQ(PresetFieldRules::ofField(4).maxValue(), 59);
    EXPECT_EQ(PresetFieldRules::ofField(8).minValue(), 0);
    // Where the two limits are equal no limit applies.
    EXPECT_EQ(PresetFieldRules(5, 5).textOf(70), "70");
}

} // namespace
} // namespace kachirin::window
