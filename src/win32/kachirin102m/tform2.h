#pragma once

#include "base/fonts.h"
#include "base/window_base.h"

#include <windows.h>

namespace kachirin::win32 {

// The time-up notice: "時間になりました。" and OK, above the windows of every
// program, with no task-bar button of its own (it is owned by the
// application window). Centred at its first showing, then where it was
// last. OK or the window system's close hides it; Escape does not.
class TForm2 final : public WindowBase {
public:
    // Built hidden; throws std::system_error when the window cannot be made.
    explicit TForm2(HWND owner);
    ~TForm2() override;
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;
    TForm2(TForm2&&) = delete;
    TForm2& operator=(TForm2&&) = delete;

    [[nodiscard]] bool visible() const;

    // Shows it (again) above every window; with the keyboard when the user
    // is in this program, else without taking a keystroke.
    void present(bool withFocus);

    // Space and Enter press OK only when pressed while it had the focus: a
    // key held down since before the notice came must not close it.
    [[nodiscard]] bool preTranslate(const MSG& message);

    // The window the keyboard goes back to when the notice closes.
    void setMainWindow(HWND main);

    // OK: hides the window, which keeps its place; the keyboard goes back
    // to the window the notice took it from.
    void Button1Click();

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND Label1 = nullptr;
    HWND Button1 = nullptr;

private:
    void layOut() override;

    Font font_;
    bool placed_ = false;
    bool keyArmed_ = false;
    HWND main_ = nullptr;
    HWND returnTo_ = nullptr;
};

} // namespace kachirin::win32
