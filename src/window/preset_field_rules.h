#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kachirin::window {

// A preset field's rules, the same in every front end: which typed
// characters reach its text, how Up, Down and the spin buttons step it, and
// the correction when the focus leaves it for another control of the window.
// Texts are UTF-8; the value is read and limited by the countdown's rules.
class PresetFieldRules {
public:
    PresetFieldRules(std::int32_t minValue, std::int32_t maxValue);
    // The rules of preset field 0..8, with its range.
    [[nodiscard]] static PresetFieldRules ofField(int field);

    // Digits, "+", "-", the user's decimal separator (when it is one
    // character), and control characters but Enter (Backspace, the Ctrl
    // shortcuts). Any other is refused, with the system's beep.
    [[nodiscard]] static bool accepts(char32_t character, std::u32string_view decimalSeparator);

    [[nodiscard]] std::int32_t minValue() const { return min_; }
    [[nodiscard]] std::int32_t maxValue() const { return max_; }
    // The text as a number, no range applied.
    [[nodiscard]] std::int32_t value(std::string_view text) const;
    // The value limited to the range, as the field's text.
    [[nodiscard]] std::string textOf(std::int64_t value) const;
    // delta +1 or -1: the text after a step from the value read now, never wrapping.
    [[nodiscard]] std::string stepped(std::string_view text, int delta) const;
    // The text after the exit correction: the nearer limit for a value out
    // of range, none when the text stays as it is.
    [[nodiscard]] std::optional<std::string> corrected(std::string_view text) const;

private:
    std::int32_t min_;
    std::int32_t max_;
};

} // namespace kachirin::window
