#include "main_keyboard.h"

#include "window/controls.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kachirin::win32 {

namespace {

bool shown(HWND window)
{
    return IsWindowVisible(window) != FALSE;
}

bool checked(HWND button)
{
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

MainKeyboard::MainKeyboard(const MainControls& controls, countdown::Panel& panel,
                           std::function<void(HWND)> press)
    : controls_(controls), panel_(panel), press_(std::move(press))
{}

bool MainKeyboard::preTranslate(const MSG& message)
{
    HWND window = controls_.Form1;
    if (message.hwnd != window && IsChild(window, message.hwnd) == FALSE)
        return false;
    switch (message.message) {
    case WM_KEYDOWN:
        // The keys' state asked for only here: every other message (a tick, a
        // caret's blink) would pay for it, a round trip to the server under Wine.
        if (message.wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
            moveNextTabStop(GetFocus(), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return true;
        }
        if (moveInSelectorGroup(GetFocus(), message.wParam))
            return true;
        if (message.wParam == VK_RETURN && (message.lParam & (1L << 30)) == 0) {
            HWND focus = GetFocus();
            if (controls_.isButton(focus)) {
                press_(focus);
                return true;
            }
        }
        return false;
    case WM_SYSCHAR:
        return accessKey(static_cast<wchar_t>(message.wParam));
    case WM_CHAR:
        // Alone, a letter is an access key outside the preset fields; in
        // one it goes to the field's key filter.
        if (controls_.inPresetField(GetFocus()))
            return false;
        return accessKey(static_cast<wchar_t>(message.wParam));
    default:
        return false;
    }
}

bool MainKeyboard::accessKey(wchar_t key)
{
    // A hidden button has no access key; S is START's or STOP's, whichever shows.
    const auto pressShown = [this](std::initializer_list<HWND> buttons) {
        for (HWND button : buttons)
            if (shown(button)) {
                press_(button);
                return true;
            }
        return false;
    };
    switch (towupper(key)) {
    case L'P':
        SetFocus(controls_.CheckBox1);
        SendMessageW(controls_.CheckBox1, BM_SETCHECK, panel_.repeat() ? BST_UNCHECKED : BST_CHECKED, 0);
        return true;
    case L'S':
        return pressShown({controls_.Button1, controls_.Button2});
    case L'R':
        return pressShown({controls_.Button3});
    case L'C':
        return pressShown({controls_.Button4});
    default:
        return false;
    }
}

bool MainKeyboard::moveInSelectorGroup(HWND from, WPARAM key)
{
    const std::array<HWND, 3> selectors{controls_.RadioButton1, controls_.RadioButton2,
                                        controls_.RadioButton3};
    const auto at = std::find(selectors.begin(), selectors.end(), from);
    if (at == selectors.end())
        return false;
    int step = 0;
    if (key == VK_DOWN || key == VK_RIGHT)
        step = 1;
    else if (key == VK_UP || key == VK_LEFT)
        step = -1;
    else
        return false;
    // As a dialog's radio group: the next selector round the group takes
    // the focus and is chosen.
    const int preset = static_cast<int>((at - selectors.begin() + step + 3) % 3) + 1;
    SetFocus(controls_.selector(preset));
    panel_.setSelectorFlag(preset, true);
    return true;
}

HWND MainKeyboard::nextTabStop(HWND from, bool backwards) const
{
    std::vector<HWND> order;
    for (const window::Control* stop : window::tabChain(window::mainWindowControls()))
        order.push_back(controls_.controlNamed(stop->name));
    const auto isStop = [this, from](HWND window) {
        if (!shown(window))
            return false;
        // Only the checked selector is a tab stop.
        if (controls_.isSelector(window))
            return checked(window) && window != from;
        return true;
    };
    const auto at = std::find(order.begin(), order.end(), from);
    const std::size_t count = order.size();
    std::size_t index =
        at == order.end() ? (backwards ? 0 : count - 1) : static_cast<std::size_t>(at - order.begin());
    for (std::size_t step = 0; step < count; ++step) {
        index = backwards ? (index + count - 1) % count : (index + 1) % count;
        if (isStop(order.at(index)))
            return order.at(index);
    }
    return nullptr;
}

void MainKeyboard::moveNextTabStop(HWND from, bool backwards)
{
    HWND next = nextTabStop(from, backwards);
    if (next == nullptr)
        return;
    SetFocus(next);
    // Entered from the keyboard, a field has its whole text selected.
    if (controls_.inPresetField(next))
        SendMessageW(next, EM_SETSEL, 0, -1);
}

HWND MainKeyboard::replacementOf(HWND hidden) const
{
    // The button shown in the pressed one's place, else the next stop on.
    if (hidden == controls_.Button1 && shown(controls_.Button2))
        return controls_.Button2;
    if (hidden == controls_.Button2 && shown(controls_.Button1))
        return controls_.Button1;
    return nextTabStop(hidden, false);
}

void MainKeyboard::handOnFocus(HWND had)
{
    HWND window = controls_.Form1;
    if (had == nullptr || IsWindow(had) == FALSE || IsChild(window, had) == FALSE || shown(had))
        return;
    HWND replacement = replacementOf(had);
    if (replacement == nullptr)
        return;
    // A hidden control gives the focus to its parent, this window; another
    // window that took the keyboard meanwhile (the notice) keeps it, and the
    // focus comes back to the replacement.
    HWND focus = GetFocus();
    if (focus == had || focus == window || (focus == nullptr && GetActiveWindow() == window))
        SetFocus(replacement);
    if (lastFocus_ == had)
        lastFocus_ = replacement;
}

void MainKeyboard::refocusIfHidden()
{
    HWND focus = GetFocus();
    if (focus == nullptr || IsChild(controls_.Form1, focus) == FALSE || shown(focus))
        return;
    if (HWND replacement = replacementOf(focus); replacement != nullptr)
        SetFocus(replacement);
}

// A selector button that is not checked checks itself as it takes the focus
// (Windows' radio buttons do), which would choose another preset: the
// checked one takes the focus in its place.
HWND MainKeyboard::chosenInsteadOfSelector(HWND window) const
{
    if (!controls_.isSelector(window))
        return window;
    for (HWND radio : {controls_.RadioButton1, controls_.RadioButton2, controls_.RadioButton3})
        if (checked(radio))
            return radio;
    return window;
}

void MainKeyboard::deactivated()
{
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(controls_.Form1, focus) != FALSE)
        lastFocus_ = focus;
}

void MainKeyboard::activated()
{
    // The first activation puts the focus on REPEAT; later ones give it
    // back to where it was.
    HWND target =
        activated_ && lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : controls_.CheckBox1;
    activated_ = true;
    SetFocus(chosenInsteadOfSelector(target));
    refocusIfHidden();
}

} // namespace kachirin::win32
