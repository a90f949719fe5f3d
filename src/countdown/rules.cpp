/*
 * Holds the rules the operations share: how panel texts become numbers and back, and how the
 * selector, timer and buttons change together. Times go out through writeDisplay and come back
 * through readDisplay, so the display's texts themselves carry the countdown from one tick to the
 * next. Preset fields are read through a snapshot, which stays the same while an operation alters
 * the panel.
 */
#include "rules.h"

#include "texts.h"

#include <algorithm>
#include <limits>

namespace kachirin::countdown {

namespace {

constexpr std::int32_t kHoursMax = 999;
constexpr std::int32_t kMinutesSecondsMax = 59;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Fields run in threes, so 0, 3 and 6 are hours and the rest minutes or seconds; field 7 is the
// minutes of preset 3.
FieldRange fieldRange(int field)
{
    return field % 3 == 0 ? FieldRange{0, kHoursMax} : FieldRange{0, kMinutesSecondsMax};
}

// The whole text has to be a number, or minValue is returned. Leading spaces are skipped but
// trailing ones are not accepted: " 12" gives 12, "12 " gives minValue. A leading $ marks
// hexadecimal, so "$1F" gives 31.
std::int32_t readValue(std::string_view text, std::int32_t minValue)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return minValue;

    if (text[i] == '$') {
        ++i;
        if (i == text.size())
            return minValue;
        std::uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return minValue;
            value = value * 16 + static_cast<std::uint64_t>(d);
            // Tested after each digit, so the 64-bit value cannot overflow however long the text
            // is.
            if (value > std::numeric_limits<std::uint32_t>::max())
                return minValue;
        }
        // The 32 bits are taken as a signed number: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return minValue;
    // Accumulated as a negative magnitude so that -2147483648 fits.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return minValue;
        value = value * 10 + (text[i] - '0');
        // Lets 2147483648 through because the sign is applied only afterwards: with a minus it is
        // the smallest 32-bit number, without one the later check refuses it.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return minValue;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return minValue;
    return static_cast<std::int32_t>(value);
}

std::int64_t limitToRange(std::int64_t value, std::int32_t minValue, std::int32_t maxValue)
{
    // Equal bounds mean no limit at all, not a single permitted value.
    if (minValue == maxValue)
        return value;
    return std::clamp<std::int64_t>(value, minValue, maxValue);
}

void setFieldValue(Panel& panel, int field, std::int64_t value)
{
    const FieldRange range = fieldRange(field);
    panel.setPresetText(field, plainDecimal(limitToRange(value, range.min, range.max)));
}

std::string plainDecimal(std::int64_t value)
{
    return std::to_string(value);
}

std::string twoDigit(std::int64_t value)
{
    std::string text = plainDecimal(value);
    // Inserted rather than "0" + text, whose inlined copy GCC 12 takes for an
    // overlapping one at -O3 (-Wrestrict).
    if (value < 10)
        text.insert(text.begin(), '0');
    return text;
}

// Only the lower bound is applied: "-5" is read as 0, while "75" in a minutes field stays 75.
PresetSnapshot::PresetSnapshot(const Panel& panel)
{
    for (int field = 0; field < kFieldCount; ++field) {
        const std::int32_t minValue = fieldRange(field).min;
        values_[static_cast<std::size_t>(field)] =
            std::max(readValue(panel.presetText(field), minValue), minValue);
    }
}

// Takes presets 1 to 3; preset 2 starts at index (2 - 1) * 3 = 3.
Time PresetSnapshot::preset(int preset) const
{
    const auto base = static_cast<std::size_t>((preset - 1) * 3);
    return {values_[base], values_[base + 1], values_[base + 2]};
}

void writeDisplay(Panel& panel, const Time& time)
{
    panel.setDisplayText(DisplayItem::Hours, plainDecimal(time.hours));
    panel.setDisplayText(DisplayItem::Minutes, twoDigit(time.minutes));
    panel.setDisplayText(DisplayItem::Seconds, twoDigit(time.seconds));
}

Time readDisplay(const Panel& panel)
{
    return {readValue(panel.displayText(DisplayItem::Hours)),
            readValue(panel.displayText(DisplayItem::Minutes)),
            readValue(panel.displayText(DisplayItem::Seconds))};
}

// Compares the texts exactly as writeDisplay produces them for a zero time, so a change to the
// padding there has to be made here too.
bool displayAtZero(const Panel& panel)
{
    return panel.displayText(DisplayItem::Hours) == "0" && panel.displayText(DisplayItem::Minutes) == "00" &&
           panel.displayText(DisplayItem::Seconds) == "00";
}

// Clears the other flags itself, since a panel may or may not do so when one is set. If the flag
// is already set, nothing is touched.
void selectPreset(Panel& panel, int preset)
{
    if (panel.selectorFlag(preset))
        return;
    panel.setSelectorFlag(preset, true);
    for (int other = 1; other <= kPresetCount; ++other) {
        if (other != preset)
            panel.setSelectorFlag(other, false);
    }
}

void clearSelectorFlag(Panel& panel, int preset)
{
    panel.setSelectorFlag(preset, false);
}

void switchToRunning(Panel& panel)
{
    // Comes first because it can throw; the buttons then still show the stopped state.
    panel.setTimerOn(true);
    panel.setButtonVisible(Button::Start, false);
    panel.setButtonVisible(Button::Stop, true);
    panel.setButtonVisible(Button::Reset, false);
    panel.setButtonVisible(Button::Clear, false);
}

void switchToStopped(Panel& panel)
{
    panel.setTimerOn(false);
    panel.setButtonVisible(Button::Start, true);
    panel.setButtonVisible(Button::Stop, false);
    panel.setButtonVisible(Button::Reset, true);
    panel.setButtonVisible(Button::Clear, true);
}

std::string titleLine(const Panel& panel, int preset)
{
    std::string line = panel.displayText(DisplayItem::Hours);
    line += ':';
    line += panel.displayText(DisplayItem::Minutes);
    line += ':';
    line += panel.displayText(DisplayItem::Seconds);
    // A preset outside the table makes at() throw rather than read past its end.
    line += kPresetMarks.at(static_cast<std::size_t>(preset - 1));
    line += kTitleLineJoin;
    line += kApplicationTitle;
    return line;
}

} // namespace kachirin::countdown
