/*
 * Registers window classes for the module and loads the icon they can carry. A class already known
 * counts as success, so several objects can ask for the same name.
 */
#include "window_class.h"

#include "resources.h"

namespace kachirin::win32 {

HICON programIcon(bool small)
{
#ifdef KACHIRIN_LEAVE_OUT_ICON
    if (small || !small)
        return nullptr;
#endif
    const int size = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    // LR_SHARED leaves the icon to the system, so no caller may destroy it, and repeated loads
    // share one handle.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMainIcon), IMAGE_ICON,
                                         size, size, LR_DEFAULTCOLOR | LR_SHARED));
}

bool registerWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background, bool withIcon)
{
    WNDCLASSEXW known{};
    known.cbSize = sizeof(known);
    // The first registration stands: another procedure, background or icon given later under the
    // same name has no effect.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &known))
        return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    if (withIcon) {
        windowClass.hIcon = programIcon(false);
        windowClass.hIconSm = programIcon(true);
    }
    return RegisterClassExW(&windowClass) != 0;
}

} // namespace kachirin::win32
