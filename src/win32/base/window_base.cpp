/*
 * Ties each window to its object through GWLP_USERDATA. The pointer is stored at WM_NCCREATE, read
 * back for each later message and cleared at WM_NCDESTROY. In between, procedure passes messages
 * to message, which deals with DPI and the window's end and leaves the rest to the virtual handle.
 */
#include "window_base.h"

#include "window_class.h"

namespace kachirin::win32 {

WindowBase::WindowBase(Dpi dpi) : followsDpi_(dpi) {}

WindowBase::~WindowBase()
{
    // Without this a window that outlives its object would call into freed memory; with it,
    // procedure falls back to the system's handling.
    if (window_ != nullptr)
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

bool WindowBase::registerClass(const wchar_t* name, HBRUSH background, bool withIcon)
{
    return registerWindowClass(name, procedure, background, withIcon);
}

HWND WindowBase::create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int left,
                        int top, int width, int height, HWND owner)
{
    // The base's address, which the window procedure reads back, whatever
    // else the object derives from.
    return CreateWindowExW(exStyle, className, title, style, left, top, width, height, owner, nullptr,
                           GetModuleHandleW(nullptr), static_cast<WindowBase*>(this));
}

LRESULT CALLBACK WindowBase::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* owner = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Also the way for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO.
    if (owner == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // Cleared before the message is passed on, while the local owner still serves for this last
    // one.
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    try {
        return owner->message(window, message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT WindowBase::message(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DPICHANGED: {
        if (followsDpi_ != Dpi::LaysOut)
            break;
        dpi_ = HIWORD(wParam);
        // Laid out at the new DPI first; the move below then leaves the size alone.
        layOut();
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_NCDESTROY:
        // handle still gets this message, but window() is already null by then.
        window_ = nullptr;
        break;
    default:
        break;
    }
    return handle(window, message, wParam, lParam);
}

} // namespace kachirin::win32
