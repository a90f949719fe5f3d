#pragma once

#include "countdown/panel.h"
#include "main_controls.h"

#include <windows.h>

#include <functional>

namespace kachirin::win32 {

// The main window's keyboard, its own (no dialog manager): the Tab chain of
// the window layer's table, the access keys with Alt anywhere and alone
// outside a preset field, Enter on a button, the arrows in the preset
// selector, the focus on REPEAT at the first activation, and the focus
// handed on from a control hidden while it had it.
class MainKeyboard {
public:
    // press: a button pressed, by its access key or Enter.
    MainKeyboard(const MainControls& controls, countdown::Panel& panel, std::function<void(HWND)> press);

    // The keyboard's messages of the window, before they are translated; true when taken.
    [[nodiscard]] bool preTranslate(const MSG& message);
    // The window activated: the focus on REPEAT the first time, else back
    // where it was.
    void activated();
    // The window left: where the focus was is kept for the coming back.
    void deactivated();
    // The control that had the focus, hidden since: the focus goes on to its replacement.
    void handOnFocus(HWND had);

private:
    [[nodiscard]] HWND nextTabStop(HWND from, bool backwards) const;
    void moveNextTabStop(HWND from, bool backwards);
    // Up, Down, Left and Right on a selector; true when taken.
    [[nodiscard]] bool moveInSelectorGroup(HWND from, WPARAM key);
    [[nodiscard]] bool accessKey(wchar_t key);
    [[nodiscard]] HWND replacementOf(HWND hidden) const;
    void refocusIfHidden();
    [[nodiscard]] HWND chosenInsteadOfSelector(HWND window) const;

    const MainControls& controls_;
    countdown::Panel& panel_;
    const std::function<void(HWND)> press_;
    bool activated_ = false;
    HWND lastFocus_ = nullptr;
};

} // namespace kachirin::win32
