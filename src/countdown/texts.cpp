#include "texts.h"

#include "rules.h"

namespace kachirin::countdown {

static_assert(kPresetNames.size() == kPresetCount && kPresetMarks.size() == kPresetCount);
static_assert(kUnitNames.size() * kPresetCount == kFieldCount);

std::string fieldName(int field)
{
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
