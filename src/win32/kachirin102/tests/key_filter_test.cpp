// What a preset field lets through of the characters typed into it.
#include "kachirin102/key_filter.h"

#include <array>
#include <gtest/gtest.h>

namespace kachirin::win32 {
namespace {

TEST(KeyFilter, DigitsSignsTheSeparatorAndControlCharactersButEnter)
{
    struct Case {
        wchar_t character;
        bool accepted;
    };
    const std::array<Case, 14> cases{{
        {L'0', true},
        {L'9', true},
        {L'+', true},
        {L'-', true},
        {L',', true}, // the separator given below
        {L'.', false},
        {L'\b', true},
        {L'\x16', true}, // Backspace, Ctrl+V
        {L'\r', false},
        {L' ', false},
        {L'a', false},
        {L'S', false},
        {L'０', false},
        {L'\t', true},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(presetFieldAccepts(c.character, L","), c.accepted) << static_cast<int>(c.character);
    EXPECT_TRUE(presetFieldAccepts(L'.', L"."));
}

} // namespace
} // namespace kachirin::win32
