/*
 * Creates the program's fonts as owned GDI handles, their heights given at 96 DPI and scaled to
 * the DPI asked for. The Japanese face is chosen by asking the system for one candidate after
 * another.
 */
#include "fonts.h"

#include <array>

namespace kachirin::win32 {

namespace {

// Being called at all means that the face exists; returning 0 ends the enumeration at the first
// hit.
int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool systemHas(const wchar_t* face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

Font makeFont(const std::wstring& face, int pixels, int weight, UINT dpi)
{
    LOGFONTW font{};
    // Negative asks for a character height rather than a cell height: 12 pixels at 144 DPI give
    // -18.
    font.lfHeight = -scaled(pixels, dpi);
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    return Font(CreateFontIndirectW(&font));
}

} // namespace

int scaled(int pixels, UINT dpi)
{
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

std::wstring designFontFace()
{
    // Searched for on the first call only. The order of the list is the order of preference.
    static const std::wstring face = [] {
        static constexpr std::array<const wchar_t*, 5> faces{L"ＭＳ Ｐゴシック", L"MS PGothic",
                                                             L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic"};
        for (const wchar_t* candidate : faces)
            if (systemHas(candidate))
                return std::wstring(candidate);
        return std::wstring(L"MS Shell Dlg 2");
    }();
    return face;
}

Font designFont(UINT dpi)
{
    return makeFont(designFontFace(), 12, FW_NORMAL, dpi);
}

Font displayFont(UINT dpi)
{
    return makeFont(L"Times New Roman", 32, FW_BOLD, dpi);
}

} // namespace kachirin::win32
