#include "key_filter.h"

#include "window/preset_field_rules.h"

#include <string>

namespace kachirin::win32 {

bool presetFieldAccepts(wchar_t character, std::wstring_view decimalSeparator)
{
    // The system's characters are UTF-16: a surrogate half is no digit either.
    const std::u32string separator(decimalSeparator.begin(), decimalSeparator.end());
    return window::PresetFieldRules::accepts(static_cast<char32_t>(character), separator);
}

} // namespace kachirin::win32
