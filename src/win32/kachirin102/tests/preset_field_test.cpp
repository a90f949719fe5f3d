// What the Windows preset field adds to the layer's key filter: the
// character and the separator as the system types them, in UTF-16.
#include "kachirin102/preset_field.h"

#include <array>
#include <gtest/gtest.h>

namespace kachirin::win32 {
namespace {

TEST(PresetField, TheKeyFilterReadsTheWholeUtf16Unit)
{
    struct Case {
        wchar_t character;
        const wchar_t* separator;
        bool accepted;
    };
    const std::array<Case, 18> cases{{
        {L'0', L",", true},
        {L'7', L",", true},
        {L'9', L",", true},
        {L'+', L",", true},
        {L'-', L",", true},
        {L',', L",", true},
        {L'.', L",", false},
        {L'.', L".", true},
        {L'\b', L",", true},
        {L'\x16', L",", true}, // Backspace, Ctrl+V
        {L'\t', L",", true},
        {L'\r', L",", false},
        {L' ', L",", false},
        {L'a', L",", false},
        {L'S', L",", false},
        {L'\xFF10', L",", false}, // a full-width 0; its low byte is a control character
        {L'\x2030', L",", false}, // ‰: its low byte is "0"
        {L'\xD835', L",", false}, // the first half of 𝟎
    }};
    for (const Case& c : cases)
        EXPECT_EQ(PresetField::accepts(c.character, c.separator), c.accepted)
            << static_cast<int>(c.character);
}

} // namespace
} // namespace kachirin::win32
