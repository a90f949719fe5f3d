// The floor of the Windows bench: a bare Win32 window with the program's
// fonts (a label in the window's font, one in the display's) and nothing
// else, started, mapped and idle as the program is.
#include "base/fonts.h"

#include <windows.h>

namespace {

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"BareWindow";
    if (RegisterClassExW(&windowClass) == 0)
        return 1;
    HWND window = CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 345, 240, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 1;
    const UINT dpi = GetDpiForWindow(window);
    const kachirin::win32::Font design = kachirin::win32::designFont(dpi);
    const kachirin::win32::Font display = kachirin::win32::displayFont(dpi);
    HWND words = CreateWindowExW(0, L"STATIC", L"設定① 時間 分 秒 残り", WS_CHILD | WS_VISIBLE, 8, 8, 300, 20,
                                 window, nullptr, instance, nullptr);
    HWND digits = CreateWindowExW(0, L"STATIC", L"00", WS_CHILD | WS_VISIBLE | SS_CENTER, 8, 40, 57, 36,
                                  window, nullptr, instance, nullptr);
    SendMessageW(words, WM_SETFONT, reinterpret_cast<WPARAM>(design.get()), FALSE);
    SendMessageW(digits, WM_SETFONT, reinterpret_cast<WPARAM>(display.get()), FALSE);
    ShowWindow(window, SW_SHOW);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
