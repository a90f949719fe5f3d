#pragma once

#include "countdown/rules.h"
#include "countdown/testing/panel_record.h"
#include "countdown/testing/recording_effects.h"

#include <charconv>
#include <cstdint>
#include <string>

// What must hold after every event, for the tests and the fuzzers alike. The
// checks are written apart from the rules they check: the display forms are
// judged with std::from_chars, not with the countdown's own reading rule.
namespace kachirin::countdown::test {

// Plain decimal of a whole number 0 or more that fits in 32 bits.
inline bool isPlainDecimal(const std::string& text)
{
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return false;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && value >= 0;
}

// Two-digit form: "0" and one digit, or the plain decimal of 10 or more.
inline bool isTwoDigitForm(const std::string& text)
{
    if (text.size() == 2 && text[0] == '0')
        return text[1] >= '0' && text[1] <= '9';
    return text.size() >= 2 && isPlainDecimal(text);
}

// The invariants of the panel and of the effects asked for so far: the first
// one broken, described, or "" when all hold.
inline std::string checkInvariants(const PanelRecord& p, const RecordingEffects& effects)
{
    if (p.activePreset() == 0)
        return "not exactly one selector flag set";
    if (p.timer ? !p.runningSet() : !p.stoppedSet())
        return "timer switch and button set disagree";
    if (!isPlainDecimal(p.display[0]))
        return "hours text \"" + p.display[0] + "\" is not the plain decimal of a number 0 or more";
    for (int i = 1; i < 3; ++i) {
        if (!isTwoDigitForm(p.display[i]))
            return "display text \"" + p.display[i] + "\" is not the two-digit form of a number 0 or more";
    }
    if (p.timer && p.display == Texts{"0", "00", "00"})
        return "running with the display at zero";
    if (effects.count(Effect::TimeUpWindow) != effects.count(Effect::Sound))
        return "time-up windows and sounds differ in number";
    if (!effects.soundsInPlace())
        return "sound without its own time-up window";
    if (!effects.onlyTheChime())
        return "sound other than the chime";
    if (!effects.timerAlwaysOffAtSetOne())
        return "set-1 message shown with the timer on";
    return {};
}

// What the last event was, as far as the application title is concerned.
enum class TitleEvent { Tick, Clear, Other };

// The title the event must leave: the title line of the active preset after a
// tick, the application title after CLEAR, the one before otherwise. Returns
// the fault described, or "" when the title is right.
inline std::string checkTitle(const PanelRecord& p, TitleEvent event, const std::string& before)
{
    static const char* const marks[] = {"", "①", "②", "③"};
    std::string expected = before;
    if (event == TitleEvent::Tick)
        expected = byTitle(p.display[0] + ":" + p.display[1] + ":" + p.display[2] + marks[p.activePreset()]);
    else if (event == TitleEvent::Clear)
        expected = kApplicationTitle;
    if (p.title == expected)
        return {};
    return "title \"" + p.title + "\", not \"" + expected + '"';
}

} // namespace kachirin::countdown::test
