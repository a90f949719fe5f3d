#pragma once

#include <string_view>

namespace kachirin::win32 {

// Whether a character typed into a preset field reaches its text, by the
// preset field's rules (window/preset_field_rules.h). The field beeps at any other.
[[nodiscard]] bool presetFieldAccepts(wchar_t character, std::wstring_view decimalSeparator);

} // namespace kachirin::win32
