#pragma once

#include <windows.h>

namespace kachirin::win32 {

// The window procedure of a class whose windows each belong to one object,
// passed as the creation parameter: every message goes to its
// handle(window, message, wParam, lParam). No exception leaves it.
template <class Owner>
LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    try {
        return owner->handle(window, message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Registers the class once per process; false when the system refuses it.
bool registerWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background, bool withIcon);

// The program's icon at the system's size for small or large icons.
[[nodiscard]] HICON programIcon(bool small);

} // namespace kachirin::win32
