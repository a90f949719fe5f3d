/*
 * Keeps one notification-area icon in step with the preset's progress and the title. setProgress()
 * reduces the share to a pie step, and only a new step has drawPie() make another icon; picture()
 * chooses between that pie and the plain icon. Changes made while the icon is not shown are just
 * stored, and the next show() sends them all through update(). The object owns the pie it drew and
 * destroys it when it is replaced or at the end.
 */
#include "tray_icon.h"

#include "base/window_class.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <shellapi.h>
#include <vector>

namespace kachirin::win32 {

namespace {

constexpr UINT kIconId = 1;
// Marks the pixels outside the dial, which turn transparent: it must differ from both colours
// drawn.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kCase = RGB(0xe5, 0x39, 0x35);
constexpr COLORREF kDial = RGB(0xff, 0xff, 0xff);

// The dial with the share left as a red pie from twelve o'clock, clockwise.
HICON drawPie(int step)
{
    const int size = GetSystemMetrics(SM_CXSMICON);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a row has no padding, so the loop over the pixels can walk size * size of them in
    // one run.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldBitmap = SelectObject(dc, colour);
    const RECT all{0, 0, size, size};
    HBRUSH key = CreateSolidBrush(kKey);
    FillRect(dc, &all, key);
    DeleteObject(key);
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH caseBrush = CreateSolidBrush(kCase);
    HBRUSH dialBrush = CreateSolidBrush(kDial);
    const HGDIOBJ oldBrush = SelectObject(dc, caseBrush);
    // With the null pen a shape ends one pixel short at the right and bottom; the + 1 makes up for
    // it.
    Ellipse(dc, 0, 0, size + 1, size + 1);
    const int inset = std::max(2, size / 8);
    SelectObject(dc, dialBrush);
    Ellipse(dc, inset, inset, size - inset + 1, size - inset + 1);
    SelectObject(dc, caseBrush);
    // A whole pie needs no end point. At step 0 neither branch runs and the dial stays white.
    if (step >= TrayIcon::kPieSteps) {
        Ellipse(dc, inset, inset, size - inset + 1, size - inset + 1);
    } else if (step > 0) {
        const double centre = size / 2.0;
        const double share = static_cast<double>(step) / TrayIcon::kPieSteps;
        // Twelve o'clock is pi / 2 and the share turns clockwise from it. With size 16, a quarter
        // left gives angle 0 and the end point (24, 8), three o'clock; a half gives -pi / 2 and
        // (8, 24), straight down. The points lie outside the circle, as Pie takes only their
        // direction from the centre.
        const double angle = std::numbers::pi / 2 - share * 2 * std::numbers::pi;
        const int endX = static_cast<int>(std::lround(centre + size * std::cos(angle)));
        const int endY = static_cast<int>(std::lround(centre - size * std::sin(angle)));
        // GDI draws a pie counterclockwise, from the end of the share back to twelve.
        Pie(dc, inset, inset, size - inset + 1, size - inset + 1, endX, endY, static_cast<int>(centre), 0);
    }
    // The old objects go back first: GDI does not delete a brush or bitmap still selected into a
    // device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
    DeleteObject(caseBrush);
    DeleteObject(dialBrush);
    DeleteDC(dc);
    // GDI may batch its drawing, which has to be finished before the pixels are read directly.
    GdiFlush();
    // GDI leaves alpha at 0: opaque wherever it drew, clear where the key shows.
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // A COLORREF holds red in its low byte and a DIB pixel holds blue there; with red and blue
    // equal, the key reads the same in both.
    const std::uint32_t keyPixel = 0x00FF00FFU;
    for (int i = 0; i < size * size; ++i)
        pixels[i] = (pixels[i] & 0x00FFFFFFU) == keyPixel ? 0U : (pixels[i] | 0xFF000000U);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = colour;
    icon.hbmMask = mask;
    // CreateIconIndirect copies both bitmaps, so they are deleted here; the icon returned is the
    // caller's to destroy.
    HICON result = CreateIconIndirect(&icon);
    DeleteObject(mask);
    DeleteObject(colour);
    return result;
}

} // namespace

TrayIcon::TrayIcon(HWND window, UINT callbackMessage) : window_(window), callbackMessage_(callbackMessage) {}

TrayIcon::~TrayIcon()
{
    if (shown_) {
        NOTIFYICONDATAW data{};
        data.cbSize = sizeof(data);
        data.hWnd = window_;
        data.uID = kIconId;
        Shell_NotifyIconW(NIM_DELETE, &data);
    }
    if (pie_ != nullptr)
        DestroyIcon(pie_);
}

UINT TrayIcon::taskBarCreatedMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

std::optional<int> TrayIcon::pieStep(std::optional<double> share)
{
    return window::stepsLeft(share, kPieSteps);
}

HICON TrayIcon::picture() const
{
    // Without a pie, either while stopped or because drawPie() failed, the plain icon stands in.
    // It is not destroyed by this class.
    return pie_ != nullptr ? pie_ : programIcon(true);
}

void TrayIcon::show()
{
    // Makes update() add the icon instead of modifying one that a restarted Explorer no longer
    // has.
    shown_ = false;
    update(NIF_MESSAGE | NIF_ICON | NIF_TIP);
}

void TrayIcon::setToolTip(const std::wstring& text)
{
    if (text == toolTip_)
        return;
    toolTip_ = text;
    if (shown_)
        update(NIF_TIP);
}

void TrayIcon::setProgress(std::optional<double> share)
{
    const std::optional<int> step = pieStep(share);
    if (step == step_)
        return;
    step_ = step;
    // The old pie is kept until the new picture has been handed over, and only then destroyed.
    HICON old = pie_;
    pie_ = step.has_value() ? drawPie(*step) : nullptr;
    if (shown_)
        update(NIF_ICON);
    if (old != nullptr)
        DestroyIcon(old);
}

void TrayIcon::update(UINT flags)
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = picture();
    // A title too long for szTip is cut to fit, its closing zero included.
    lstrcpynW(data.szTip, toolTip_.c_str(), static_cast<int>(std::size(data.szTip)));
    if (shown_) {
        Shell_NotifyIconW(NIM_MODIFY, &data);
        return;
    }
    // An add carries everything, whatever flags were asked for, so a tooltip or pie set earlier
    // appears at once. If it fails, shown_ stays false and later changes wait for the next show().
    data.uFlags |= NIF_MESSAGE | NIF_ICON | NIF_TIP;
    shown_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

} // namespace kachirin::win32
