/*
 * Makes the tray tooltip in two steps: trayState takes a snapshot of the panel, and trayWords
 * builds the text from that snapshot alone. While counting, the caller has to fill in `ends`
 * between the two, as trayState leaves it at its defaults.
 */
#include "tray_words.h"

#include "rules.h"
#include "texts.h"

#include <algorithm>

namespace kachirin::countdown {

namespace {

std::string leftInMinutes(std::int64_t secondsLeft)
{
    if (secondsLeft < 60)
        return std::string(kTrayLastMinute);
    // Rounds up: 61 seconds give 120 / 60 = 2 minutes, and 3541 give 60, which reads as one whole
    // hour without a minutes part.
    const std::int64_t minutes = (secondsLeft + 59) / 60;
    std::string text;
    if (minutes >= 60) {
        text += plainDecimal(minutes / 60);
        text += kUnitNames[0];
        if (minutes % 60 == 0)
            return text;
        text += ' ';
    }
    text += plainDecimal(minutes % 60);
    text += kUnitNames[1];
    return text;
}

std::string endOfPreset(const TrayEnd& ends)
{
    std::string text = "(";
    if (ends.days == 1) {
        text += kTrayTomorrow;
    } else if (ends.days > 1) {
        text += plainDecimal(ends.days);
        text += kTrayDaysLater;
    }
    text += plainDecimal(ends.hours);
    text += ':';
    text += twoDigit(ends.minutes);
    text += ':';
    text += twoDigit(ends.seconds);
    text += kTrayEnds;
    text += ')';
    return text;
}

} // namespace

std::string trayWords(const TrayState& state)
{
    // A negative time counts as zero, so no part below comes out negative.
    const std::int64_t left = std::max<std::int64_t>(state.secondsLeft, 0);
    std::string words;
    if (state.counting) {
        words += kPresetNames[std::clamp(state.preset, 1, kPresetCount) - 1];
        words += ' ';
        words += kTrayLeft;
        words += leftInMinutes(left);
        words += ' ';
        words += endOfPreset(state.ends);
        return words;
    }
    // As the display shows it: hours plain, minutes and seconds in two digits.
    words += kTrayStopped;
    words += kTrayLeft;
    // 299 seconds split into 0 hours, 4 minutes and 59 seconds.
    words += plainDecimal(left / 3600);
    words += kUnitNames[0];
    words += ' ';
    words += twoDigit(left / 60 % 60);
    words += kUnitNames[1];
    words += ' ';
    words += twoDigit(left % 60);
    words += kUnitNames[2];
    return words;
}

TrayState trayState(const Panel& panel)
{
    TrayState state;
    state.counting = panel.timerOn();
    // Counts down so that the lowest selected preset is written last and wins; with none selected
    // the default of 1 stays.
    for (int preset = kPresetCount; preset >= 1; --preset) {
        if (panel.selectorFlag(preset))
            state.preset = preset;
    }
    const Time left = readDisplay(panel);
    state.secondsLeft = std::int64_t{left.hours} * 3600 + std::int64_t{left.minutes} * 60 + left.seconds;
    return state;
}

} // namespace kachirin::countdown
