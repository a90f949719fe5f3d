// The floor of the Windows bench: a bare Win32 window with the program's
// fonts (a label in the window's font, the display's three boxes in the
// display's, white on black, where the program has them) and nothing else,
// started, mapped and idle as the program is. Started with "count", a timer
// redraws the three boxes once a second: the floor of the program counting.
#include "base/fonts.h"

#include <windows.h>

#include <array>
#include <cwchar>

namespace {

constexpr UINT_PTR kTimer = 1;
std::array<HWND, 3> boxes{};
HBRUSH black = nullptr;
int remaining = 3600;

void showRemaining()
{
    const std::array<int, 3> values{remaining / 3600, remaining / 60 % 60, remaining % 60};
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        std::array<wchar_t, 8> text{};
        std::swprintf(text.data(), text.size(), index == 0 ? L"%d" : L"%02d", values.at(index));
        SetWindowTextW(boxes.at(index), text.data());
    }
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC:
        for (HWND box : boxes) {
            if (reinterpret_cast<HWND>(lParam) == box) {
                SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
                SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
                return reinterpret_cast<LRESULT>(black);
            }
        }
        break;
    case WM_TIMER:
        remaining = remaining > 0 ? remaining - 1 : 3600;
        showRemaining();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    const bool counting = std::wcsstr(commandLine, L"count") != nullptr;
    black = CreateSolidBrush(RGB(0, 0, 0));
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
    const auto s = [dpi](int pixels) { return kachirin::win32::scaled(pixels, dpi); };
    const kachirin::win32::Font design = kachirin::win32::designFont(dpi);
    const kachirin::win32::Font display = kachirin::win32::displayFont(dpi);
    HWND words = CreateWindowExW(0, L"STATIC", L"設定① 時間 分 秒 残り", WS_CHILD | WS_VISIBLE, s(8), s(8),
                                 s(300), s(20), window, nullptr, instance, nullptr);
    SendMessageW(words, WM_SETFONT, reinterpret_cast<WPARAM>(design.get()), FALSE);
    // The program's display: its panel at (12, 144), the boxes 57 by 36 inside.
    static constexpr std::array<int, 3> left{12 + 40, 12 + 136, 12 + 224};
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        boxes.at(index) = CreateWindowExW(0, L"STATIC", index == 0 ? L"0" : L"00",
                                          WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, s(left.at(index)),
                                          s(144 + 13), s(57), s(36), window, nullptr, instance, nullptr);
        SendMessageW(boxes.at(index), WM_SETFONT, reinterpret_cast<WPARAM>(display.get()), FALSE);
    }
    ShowWindow(window, SW_SHOW);
    if (counting) {
        showRemaining();
        SetTimer(window, kTimer, 1000, nullptr);
    }
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(black);
    return 0;
}
