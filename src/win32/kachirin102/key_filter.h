#pragma once

#include <string_view>

namespace kachirin::win32 {

// Whether a character typed into a preset field reaches its text: digits,
// "+", "-", the user's decimal separator, and control characters but Enter
// (Backspace and the Ctrl shortcuts). The field beeps at any other.
[[nodiscard]] bool presetFieldAccepts(wchar_t character, std::wstring_view decimalSeparator);

} // namespace kachirin::win32
