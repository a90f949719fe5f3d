#include "key_filter.h"

namespace kachirin::win32 {

bool presetFieldAccepts(wchar_t character, std::wstring_view decimalSeparator)
{
    if (character >= L'0' && character <= L'9')
        return true;
    if (character == L'+' || character == L'-')
        return true;
    if (character < 32)
        return character != L'\r';
    return decimalSeparator.size() == 1 && character == decimalSeparator.front();
}

} // namespace kachirin::win32
