/*
 * Keeps the whole state of a countdown panel in memory, so code that drives the Panel interface
 * can run without a window. What a setter stores, the matching getter returns; the one setter with
 * a further effect is the selector's, which clears the others when it checks one. The members are
 * public, so a caller can also prepare or inspect the state directly.
 */
#pragma once

#include "countdown/panel.h"
#include "countdown/rules.h"
#include "countdown/texts.h"

#include <array>
#include <string>

namespace kachirin::fuzz {

// The timer panel as plain data, at its start-up values; the selectors act
// like radio buttons in one group, as the window's do.
class PlainPanel final : public countdown::Panel {
public:
    // Kept as text, so a field can also hold what is no number.
    std::array<std::string, countdown::kFieldCount> fields{"0", "0", "0", "0", "0", "0", "0", "0", "0"};
    std::array<bool, countdown::kPresetCount> selectors{true, false, false};
    bool repeatBox = false;
    // Indexed by the value of countdown::DisplayItem, so the order here must follow that enum.
    std::array<std::string, 3> display{"0", "00", "00"};
    // Indexed by the value of countdown::Button in the same way.
    std::array<bool, 4> visible{true, false, true, true}; // START, STOP, RESET, CLEAR
    bool timer = false;
    std::string title{countdown::kApplicationTitle};

    [[nodiscard]] std::string presetText(int field) const override;
    void setPresetText(int field, const std::string& text) override;
    [[nodiscard]] bool selectorFlag(int preset) const override;
    void setSelectorFlag(int preset, bool checked) override;
    [[nodiscard]] bool repeat() const override { return repeatBox; }
    void setRepeat(bool checked) override { repeatBox = checked; }
    [[nodiscard]] std::string displayText(countdown::DisplayItem item) const override;
    void setDisplayText(countdown::DisplayItem item, const std::string& text) override;
    [[nodiscard]] bool buttonVisible(countdown::Button button) const override;
    void setButtonVisible(countdown::Button button, bool shown) override;
    [[nodiscard]] bool timerOn() const override { return timer; }
    void setTimerOn(bool on) override { timer = on; }
    [[nodiscard]] std::string applicationTitle() const override { return title; }
    void setApplicationTitle(const std::string& text) override { title = text; }
};

} // namespace kachirin::fuzz
