#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kachirin::win32 {

// The countdown speaks UTF-8, Windows UTF-16: the program's texts cross here,
// so that they show the same on a Windows of any language.
[[nodiscard]] std::wstring widen(std::string_view utf8);
[[nodiscard]] std::string narrow(std::wstring_view text);
// A window's text, as GetWindowTextW gives it.
[[nodiscard]] std::wstring windowText(HWND window);

} // namespace kachirin::win32
