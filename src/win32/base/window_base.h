#pragma once

#include <windows.h>

namespace kachirin::win32 {

// What every window of the program does alike: its window procedure hands
// each message to the object the window belongs to (passed at its creation),
// and no exception leaves it (the system's handling stands instead). A window
// laid out by DPI takes the new DPI, is laid out anew and moves to where the
// system suggests; the window is forgotten once it is gone.
class WindowBase {
public:
    // Whether the window is laid out by DPI, and again at a change of it.
    enum class Dpi { LaysOut, Ignores };

    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;
    WindowBase(WindowBase&&) = delete;
    WindowBase& operator=(WindowBase&&) = delete;

    [[nodiscard]] HWND window() const { return window_; }

    // The window's own messages, all but those the base takes.
    virtual LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    explicit WindowBase(Dpi dpi);
    // A window still there is cut off from this object.
    virtual ~WindowBase();

    // Registers the class once per process, with the base's window procedure;
    // false when the system refuses it.
    static bool registerClass(const wchar_t* name, HBRUSH background, bool withIcon);
    // A window of a class so registered, belonging to this object; nullptr
    // when the system makes none.
    [[nodiscard]] HWND create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                              int left, int top, int width, int height, HWND owner);

    // Lays the window out at dpi_ (a window that lays out by DPI).
    virtual void layOut() {}

    HWND window_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const Dpi followsDpi_;
};

} // namespace kachirin::win32
