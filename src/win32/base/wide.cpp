/*
 * Converts between UTF-8 and UTF-16 in two passes, one to measure and one to fill, and reads a
 * window's text.
 */
#include "wide.h"

#include <windows.h>

namespace kachirin::win32 {

std::wstring widen(std::string_view utf8)
{
    // The system's conversion takes a size of 0 as an error, so empty text is answered here.
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    // With the size given, no terminator is counted, and length is exactly that of the string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

std::string narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // One more for the terminator; the resize then cuts to what was really copied, which can be
    // less than the length announced.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

} // namespace kachirin::win32
