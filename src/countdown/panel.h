#pragma once

#include <string>

namespace kachirin::countdown {

enum class DisplayItem { Hours, Minutes, Seconds };
enum class Button { Start, Stop, Reset, Clear };

// The items of the timer panel, as the main window holds them. The countdown
// keeps no copy: every operation reads and writes through this interface, so
// the window can implement it directly over its controls and a plain record
// can stand in for it in tests. Texts are UTF-8.
class Panel {
public:
    virtual ~Panel() = default;

    // field 0..8: preset 1 hours, minutes, seconds, then preset 2, preset 3.
    [[nodiscard]] virtual std::string presetText(int field) const = 0;
    virtual void setPresetText(int field, const std::string& text) = 0;

    // preset 1..3. Setting a flag may clear the others (as radio buttons do);
    // clearing a flag touches that flag alone.
    [[nodiscard]] virtual bool selectorFlag(int preset) const = 0;
    virtual void setSelectorFlag(int preset, bool checked) = 0;

    [[nodiscard]] virtual bool repeat() const = 0;
    virtual void setRepeat(bool checked) = 0;

    [[nodiscard]] virtual std::string displayText(DisplayItem item) const = 0;
    virtual void setDisplayText(DisplayItem item, const std::string& text) = 0;

    [[nodiscard]] virtual bool buttonVisible(Button button) const = 0;
    virtual void setButtonVisible(Button button, bool visible) = 0;

    // Switching it on when it is on must not restart the period. Switching it
    // on fails when the system has no timer left to give: setTimerOn(true)
    // then throws std::runtime_error with kNoTimer (texts.h) and the timer
    // still off, the operation that asked goes no further, and the window's
    // handler shows the failure. Switching it off never fails.
    [[nodiscard]] virtual bool timerOn() const = 0;
    virtual void setTimerOn(bool on) = 0;

    [[nodiscard]] virtual std::string applicationTitle() const = 0;
    virtual void setApplicationTitle(const std::string& title) = 0;

protected:
    Panel() = default;
    Panel(const Panel&) = default;
    Panel& operator=(const Panel&) = default;
};

} // namespace kachirin::countdown
