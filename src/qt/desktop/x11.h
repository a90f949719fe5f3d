#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <xcb/xcb.h>

class QWidget;

// What every writer of X properties needs: the program's X connection, its
// atoms and the X window of a widget.
namespace kachirin::desktop::x11 {

// The application's connection to the X server; null when not on X11.
[[nodiscard]] xcb_connection_t* connection();

// The atoms of these names, each asked of the server once per program run:
// the names not known yet are all asked before any answer is awaited (one
// round trip). A name the server gave no atom for reads XCB_ATOM_NONE and is
// asked again next time.
void atoms(xcb_connection_t* connection, std::span<const char* const> names, std::span<std::uint32_t> result);

template <std::size_t N>
[[nodiscard]] std::array<std::uint32_t, N> atoms(xcb_connection_t* connection,
                                                 const std::array<const char*, N>& names)
{
    std::array<std::uint32_t, N> result{};
    atoms(connection, names, result);
    return result;
}

// The X window of the widget's native window, once Qt has made it; none
// without one or off X11.
[[nodiscard]] std::optional<xcb_window_t> nativeWindow(const QWidget* widget);

// The X server is XWayland: the programs' windows are drawn by a Wayland compositor.
[[nodiscard]] bool onXWayland(xcb_connection_t* connection);

// The name the running window manager gives itself (EWMH), empty with none.
[[nodiscard]] std::string windowManagerName(xcb_connection_t* connection, xcb_window_t root);

} // namespace kachirin::desktop::x11
