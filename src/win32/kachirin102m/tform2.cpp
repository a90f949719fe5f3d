/*
 * Shows the time-up notice, a topmost window with one label and one button, which is hidden and
 * shown again, not remade. present brings it up with or without the keyboard and remembers in
 * returnTo_ the window it took the keyboard from; Button1Click gives the keyboard back and hides
 * the notice. The button, the keys caught in preTranslate and WM_CLOSE all end in Button1Click.
 * keyArmed_ links a key's press to its release.
 */
#include "tform2.h"

#include "base/wide.h"
#include "window/controls.h"

#include <algorithm>
#include <system_error>

namespace kachirin::win32 {

namespace {

constexpr const wchar_t* kClassName = L"KachirinTForm2";
// Without WS_SYSMENU the caption has no close button. layOut needs these same styles to work out
// the outer size.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;

const window::Control& control(std::string_view name)
{
    return window::controlNamed(window::noticeControls(), name);
}

bool isPressKey(WPARAM key)
{
    return key == VK_SPACE || key == VK_RETURN;
}

} // namespace

TForm2::TForm2(HWND owner) : WindowBase(Dpi::LaysOut)
{
    if (!registerClass(kClassName, GetSysColorBrush(COLOR_BTNFACE), false))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "time-up window class");
    window_ =
        create(kExStyle, kClassName, widen(control("Form2").caption).c_str(), kStyle, 0, 0, 0, 0, owner);
    if (window_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "time-up window");
    Label1 = CreateWindowExW(0, L"STATIC", widen(control("Label1").caption).c_str(),
                             WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, window_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    Button1 = CreateWindowExW(0, L"BUTTON", widen(control("Button1").caption).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, window_,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (Label1 == nullptr || Button1 == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "time-up window controls");
    // The controls must exist and dpi_ be known before layOut, which measures, scales and moves
    // them.
    dpi_ = GetDpiForWindow(window_);
    layOut();
}

TForm2::~TForm2()
{
    if (window_ != nullptr)
        DestroyWindow(window_);
}

void TForm2::layOut()
{
#ifndef KACHIRIN_LEAVE_OUT_FONTS
    font_ = designFont(dpi_);
    for (HWND control : {Label1, Button1})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
#endif
    const std::wstring words = widen(control("Label1").caption);
    HDC dc = GetDC(Label1);
    // Measured in the font just made for this DPI, so the label's size is used as it is, while its
    // position is scaled.
    const HGDIOBJ old = SelectObject(dc, font_.get());
    SIZE text{};
    GetTextExtentPoint32W(dc, words.c_str(), static_cast<int>(words.size()), &text);
    SelectObject(dc, old);
    ReleaseDC(Label1, dc);
    const window::Rect label = control("Label1").rect;
    MoveWindow(Label1, scaled(label.left, dpi_), scaled(label.top, dpi_), text.cx, text.cy, TRUE);
    const window::Rect ok = control("Button1").rect;
    MoveWindow(Button1, scaled(ok.left, dpi_), scaled(ok.top, dpi_), scaled(ok.width, dpi_),
               scaled(ok.height, dpi_), TRUE);
    const window::Rect client = control("Form2").rect;
    RECT outer{0, 0, scaled(client.width, dpi_), scaled(client.height, dpi_)};
    AdjustWindowRectExForDpi(&outer, kStyle, FALSE, kExStyle, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TForm2::visible() const
{
    return IsWindowVisible(window_) != FALSE;
}

void TForm2::present(bool withFocus)
{
    UINT flags = SWP_NOSIZE | SWP_SHOWWINDOW;
    int left = 0;
    int top = 0;
    // Later showings keep the place the window has, even if the user has moved it.
    if (placed_) {
        flags |= SWP_NOMOVE;
    } else {
        // Centred on the screen the owner's windows are on, the first time only.
        RECT outer{};
        GetWindowRect(window_, &outer);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(GetWindow(window_, GW_OWNER), MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& screen = monitor.rcMonitor;
        // A window wider than the monitor would give a negative margin; the max puts its left edge
        // at the monitor's instead.
        left = screen.left + std::max(0L, (screen.right - screen.left - (outer.right - outer.left)) / 2);
        top = screen.top + std::max(0L, (screen.bottom - screen.top - (outer.bottom - outer.top)) / 2);
        placed_ = true;
    }
    // A key press left over from an earlier showing must not let a release close this one.
    if (!visible())
        keyArmed_ = false;
    // Up already with the keyboard, it stays so: activating it again would
    // take the keyboard away for a moment, and a key pressed then would be lost.
    const bool active = GetForegroundWindow() == window_;
    if (!withFocus || active)
        flags |= SWP_NOACTIVATE;
    SetWindowPos(window_, HWND_TOPMOST, left, top, 0, 0, flags);
    if (withFocus && !active) {
        // Read before SetForegroundWindow, after which it would be this window. It may be null,
        // and Button1Click then falls back to the main window.
        HWND front = GetForegroundWindow();
        returnTo_ = front != window_ ? front : nullptr;
        SetForegroundWindow(window_);
        SetFocus(Button1);
    }
}

// A key presses the button on its release, and only if its first press came here. If Enter is held
// down while the window comes up, its repeats carry bit 30, keyArmed_ stays false and the release
// closes nothing, so someone typing does not dismiss the notice unseen.
bool TForm2::preTranslate(const MSG& message)
{
    if (message.hwnd != Button1 && message.hwnd != window_)
        return false;
    switch (message.message) {
    case WM_KEYDOWN:
        if (!isPressKey(message.wParam))
            return false;
        // Bit 30: the key was down already, a repeat of a press made elsewhere or before.
        if ((message.lParam & (1L << 30)) == 0) {
            keyArmed_ = true;
            SendMessageW(Button1, BM_SETSTATE, TRUE, 0);
        }
        return true;
    case WM_KEYUP:
        if (!isPressKey(message.wParam))
            return false;
        // The button is drawn raised again on each such release, armed or not.
        SendMessageW(Button1, BM_SETSTATE, FALSE, 0);
        if (keyArmed_) {
            keyArmed_ = false;
            Button1Click();
        }
        return true;
    case WM_CHAR:
        return message.wParam == L' ' || message.wParam == L'\r';
    default:
        return false;
    }
}

void TForm2::setMainWindow(HWND main)
{
    main_ = main;
}

// Also reached by mouse while a key is down, so the key is disarmed first and its release does not
// press a second time.
void TForm2::Button1Click()
{
    keyArmed_ = false;
    // Closed with the keyboard, it gives it back before it goes: to the
    // window it took it from, else the main window. Hidden while active it
    // would leave it to its owner, the hidden application window.
    if (GetForegroundWindow() == window_ || GetActiveWindow() == window_) {
        // The remembered window may have been closed, hidden or minimized since; then the main
        // window is tried by the same test, and if that fails too the foreground is left alone.
        const auto usable = [](HWND window) {
            return window != nullptr && IsWindow(window) != FALSE && IsWindowVisible(window) != FALSE &&
                   IsIconic(window) == FALSE;
        };
        HWND back = usable(returnTo_) ? returnTo_ : main_;
        if (usable(back))
            SetForegroundWindow(back);
    }
    // Forgotten after each closing, so a later showing without the keyboard cannot return to an
    // old window.
    returnTo_ = nullptr;
    ShowWindow(window_, SW_HIDE);
}

LRESULT TForm2::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == Button1 && HIWORD(wParam) == BN_CLICKED) {
            Button1Click();
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            // The button gets the focus at each activation. Returning here keeps DefWindowProcW
            // from giving it to the window itself.
            SetFocus(Button1);
            return 0;
        }
        break;
    case WM_CLOSE:
        // The window system's close hides it, as OK does; the program goes on.
        Button1Click();
        return 0;
    case WM_CTLCOLORSTATIC:
        // The text is drawn without a background of its own, so the face brush shows through
        // behind it.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kachirin::win32
