/*
 * Filters typed characters and turns a field's text into a number and back. Stepping and the exit
 * correction both read through value(), which applies no range, and write through textOf(), which
 * does.
 */
#include "preset_field_rules.h"

#include "countdown/rules.h"

namespace kachirin::window {

PresetFieldRules::PresetFieldRules(std::int32_t minValue, std::int32_t maxValue)
    : min_(minValue), max_(maxValue)
{}

PresetFieldRules PresetFieldRules::ofField(int field)
{
    const countdown::FieldRange range = countdown::fieldRange(field);
    return {range.min, range.max};
}

bool PresetFieldRules::accepts(char32_t character, std::u32string_view decimalSeparator)
{
    if (character < 32)
        return character != U'\r';
    if ((character >= U'0' && character <= U'9') || character == U'+' || character == U'-')
        return true;
    return decimalSeparator.size() == 1 && character == decimalSeparator.front();
}

std::int32_t PresetFieldRules::value(std::string_view text) const
{
    return countdown::readValue(text, min_);
}

std::string PresetFieldRules::textOf(std::int64_t value) const
{
    return countdown::plainDecimal(countdown::limitToRange(value, min_, max_));
}

std::string PresetFieldRules::stepped(std::string_view text, int delta) const
{
    // Widened to 64 bits before the addition, so that a number at the 32-bit limit cannot
    // overflow. The limit comes after the step: 75 less 1 is 74, which becomes 59 in a minutes
    // field.
    return textOf(static_cast<std::int64_t>(value(text)) + delta);
}

std::optional<std::string> PresetFieldRules::corrected(std::string_view text) const
{
    const std::int32_t current = value(text);
    if (current >= min_ && current <= max_)
        return std::nullopt;
    return textOf(current);
}

} // namespace kachirin::window
