#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace kachirin::win32 {

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// The window's font: "ＭＳ Ｐゴシック" where the system has it (every Japanese
// Windows), else the nearest Japanese UI font it has, else its own dialog
// font; 12 pixels high at 96 DPI.
[[nodiscard]] std::wstring designFontFace();
[[nodiscard]] Font designFont(UINT dpi);
// The remaining-time display: Times New Roman, bold, 32 pixels at 96 DPI.
[[nodiscard]] Font displayFont(UINT dpi);

// A length in pixels at 96 DPI, at dpi.
[[nodiscard]] int scaled(int pixels, UINT dpi);

} // namespace kachirin::win32
