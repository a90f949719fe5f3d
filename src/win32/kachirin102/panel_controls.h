#pragma once

#include "countdown/panel.h"
#include "main_controls.h"

#include <string>

namespace kachirin::win32 {

class ApplicationWindow;
class Timer1;

// The countdown's panel over the main window's controls as they stand:
// nothing is copied aside. The timer switch is Timer1's, the application
// title the application window's.
class PanelControls final : public countdown::Panel {
public:
    PanelControls(MainControls& controls, Timer1& timer, ApplicationWindow& application);

    [[nodiscard]] std::string presetText(int field) const override;
    void setPresetText(int field, const std::string& text) override;
    [[nodiscard]] bool selectorFlag(int preset) const override;
    void setSelectorFlag(int preset, bool checked) override;
    [[nodiscard]] bool repeat() const override;
    void setRepeat(bool checked) override;
    [[nodiscard]] std::string displayText(countdown::DisplayItem item) const override;
    void setDisplayText(countdown::DisplayItem item, const std::string& text) override;
    [[nodiscard]] bool buttonVisible(countdown::Button button) const override;
    void setButtonVisible(countdown::Button button, bool visible) override;
    [[nodiscard]] bool timerOn() const override;
    void setTimerOn(bool on) override;
    [[nodiscard]] std::string applicationTitle() const override;
    void setApplicationTitle(const std::string& title) override;

    // The remaining time as one phrase, the display's accessible name.
    [[nodiscard]] std::wstring remainingPhrase() const;

private:
    // Only the checked selector is a tab stop.
    void updateTabStops();

    MainControls& controls_;
    Timer1& timer_;
    ApplicationWindow& application_;
};

} // namespace kachirin::win32
