#pragma once

#include "countdown/panel.h"
#include "countdown/rules.h"
#include "countdown/texts.h"

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

namespace kachirin::countdown::test {

using Texts = std::array<std::string, 3>;

// The title line for a time and mark such as "0:04:59①": they, " by " and the application title.
inline std::string byTitle(std::string_view timeAndMark)
{
    return std::string(timeAndMark) + " by " + std::string(kApplicationTitle);
}

// A plain record of the timer panel, at its start-up values. The selector
// flags behave like radio buttons in one group unless exclusiveSelectors is
// off, in which case each flag is set and cleared on its own.
class PanelRecord final : public Panel {
public:
    std::array<std::string, kFieldCount> fields{"0", "0", "0", "0", "0", "0", "0", "0", "0"};
    std::array<bool, kPresetCount> selectors{true, false, false};
    bool repeatBox = false;
    Texts display{"0", "00", "00"};
    std::array<bool, 4> visible{true, false, true, true}; // START, STOP, RESET, CLEAR
    bool timer = false;
    std::string title{kApplicationTitle};
    bool exclusiveSelectors = true;

    [[nodiscard]] std::string presetText(int field) const override { return fields.at(field); }
    void setPresetText(int field, const std::string& text) override { fields.at(field) = text; }

    [[nodiscard]] bool selectorFlag(int preset) const override { return selectors.at(preset - 1); }
    void setSelectorFlag(int preset, bool checked) override
    {
        if (checked && exclusiveSelectors)
            selectors = {false, false, false};
        selectors.at(preset - 1) = checked;
    }

    [[nodiscard]] bool repeat() const override { return repeatBox; }
    void setRepeat(bool checked) override { repeatBox = checked; }

    [[nodiscard]] std::string displayText(DisplayItem item) const override
    {
        return display.at(static_cast<int>(item));
    }
    void setDisplayText(DisplayItem item, const std::string& text) override
    {
        display.at(static_cast<int>(item)) = text;
    }

    [[nodiscard]] bool buttonVisible(Button button) const override
    {
        return visible.at(static_cast<int>(button));
    }
    void setButtonVisible(Button button, bool shown) override
    {
        visible.at(static_cast<int>(button)) = shown;
    }

    [[nodiscard]] bool timerOn() const override { return timer; }
    void setTimerOn(bool on) override { timer = on; }

    [[nodiscard]] std::string applicationTitle() const override { return title; }
    void setApplicationTitle(const std::string& text) override { title = text; }

    // Test helpers.
    void setPreset(int preset, const std::string& hours, const std::string& minutes,
                   const std::string& seconds)
    {
        const auto base = static_cast<std::size_t>((preset - 1) * 3);
        fields.at(base) = hours;
        fields.at(base + 1) = minutes;
        fields.at(base + 2) = seconds;
    }

    // The preset whose flag alone is set, or 0 when none or several are.
    [[nodiscard]] int activePreset() const
    {
        int found = 0;
        for (int p = 1; p <= kPresetCount; ++p) {
            if (selectors.at(p - 1)) {
                if (found != 0)
                    return 0;
                found = p;
            }
        }
        return found;
    }

    [[nodiscard]] bool runningSet() const
    {
        return visible == std::array<bool, 4>{false, true, false, false};
    }
    [[nodiscard]] bool stoppedSet() const { return visible == std::array<bool, 4>{true, false, true, true}; }
    [[nodiscard]] bool running() const { return timer && runningSet(); }
    [[nodiscard]] bool stopped() const { return !timer && stoppedSet(); }

    // As if START had just run: timer on, running button set.
    void setRunning()
    {
        timer = true;
        visible = {false, true, false, false};
    }

    [[nodiscard]] auto tie() const
    {
        return std::tie(fields, selectors, repeatBox, display, visible, timer, title, exclusiveSelectors);
    }

    friend bool operator==(const PanelRecord& a, const PanelRecord& b) { return a.tie() == b.tie(); }

    friend void PrintTo(const PanelRecord& p, std::ostream* os)
    {
        *os << "{fields";
        for (const auto& f : p.fields)
            *os << " \"" << f << '"';
        *os << "; selectors " << p.selectors[0] << p.selectors[1] << p.selectors[2] << "; repeat "
            << p.repeatBox << "; display \"" << p.display[0] << "\" \"" << p.display[1] << "\" \""
            << p.display[2] << "\"; buttons " << p.visible[0] << p.visible[1] << p.visible[2] << p.visible[3]
            << "; timer " << p.timer << "; title \"" << p.title << "\"}";
    }
};

} // namespace kachirin::countdown::test
