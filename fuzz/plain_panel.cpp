/*
 * Each accessor converts its argument to an array index and uses at(), so an index outside the
 * array throws std::out_of_range instead of reaching other memory.
 */
#include "plain_panel.h"

namespace kachirin::fuzz {

std::string PlainPanel::presetText(int field) const
{
    return fields.at(static_cast<std::size_t>(field));
}

void PlainPanel::setPresetText(int field, const std::string& text)
{
    fields.at(static_cast<std::size_t>(field)) = text;
}

// Presets count from 1: preset 1 is selectors[0], and preset 0 becomes a huge std::size_t, which
// at() refuses.
bool PlainPanel::selectorFlag(int preset) const
{
    return selectors.at(static_cast<std::size_t>(preset - 1));
}

void PlainPanel::setSelectorFlag(int preset, bool checked)
{
    // Checking one clears the group first; unchecking touches only its own flag, so the group can
    // end with none checked.
    if (checked)
        selectors = {false, false, false};
    selectors.at(static_cast<std::size_t>(preset - 1)) = checked;
}

std::string PlainPanel::displayText(countdown::DisplayItem item) const
{
    return display.at(static_cast<std::size_t>(item));
}

void PlainPanel::setDisplayText(countdown::DisplayItem item, const std::string& text)
{
    display.at(static_cast<std::size_t>(item)) = text;
}

bool PlainPanel::buttonVisible(countdown::Button button) const
{
    return visible.at(static_cast<std::size_t>(button));
}

void PlainPanel::setButtonVisible(countdown::Button button, bool shown)
{
    visible.at(static_cast<std::size_t>(button)) = shown;
}

} // namespace kachirin::fuzz
