/*
 * Joins the word tables of texts.h into phrases for a screen reader; each function builds a fresh
 * string and keeps no state.
 */
#include "texts.h"

#include "rules.h"

namespace kachirin::countdown {

static_assert(kPresetNames.size() == kPresetCount && kPresetMarks.size() == kPresetCount);
static_assert(kUnitNames.size() * kPresetCount == kFieldCount);

std::string withoutAccessKey(std::string_view caption)
{
    // The key stands last, as " (&S)".
    if (caption.size() >= 4 && caption.ends_with(')') && caption.substr(caption.size() - 4, 2) == "(&") {
        caption.remove_suffix(4);
        while (!caption.empty() && caption.back() == ' ')
            caption.remove_suffix(1);
    }
    // Ampersands elsewhere are dropped too, so "&Stop" becomes "Stop".
    std::string word;
    for (const char c : caption) {
        if (c != '&')
            word += c;
    }
    return word;
}

std::string fieldName(int field)
{
    // Fields run row by row, three units to a preset: field 5 gives row 5 / 3 = 1 and unit 5 % 3 =
    // 2, "設定② 秒". A negative field becomes a huge index, so at() throws std::out_of_range, as it
    // does past the last field.
    const auto index = static_cast<std::size_t>(field);
    std::string name(kPresetNames.at(index / 3));
    name += ' ';
    name += kUnitNames.at(index % 3);
    return name;
}

std::string remainingPhrase(std::string_view hours, std::string_view minutes, std::string_view seconds)
{
    std::string phrase(kRemaining);
    const std::array<std::string_view, 3> values{hours, minutes, seconds};
    for (std::size_t unit = 0; unit < values.size(); ++unit) {
        phrase += ' ';
        phrase += values[unit];
        phrase += kUnitNames[unit];
    }
    return phrase;
}

} // namespace kachirin::countdown
