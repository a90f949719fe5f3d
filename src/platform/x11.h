#pragma once

#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(xcb)
#include <cstddef>
#include <cstdint>
#include <span>
#include <xcb/xcb.h>

// What every writer of X properties needs: the program's X connection and
// its atoms, each asked once.
namespace kachirin::platform::x11 {

// The application's connection to the X server; null when not on X11.
[[nodiscard]] xcb_connection_t* connection();

// Interns every name before any answer is awaited (one round trip). A name
// the server gave no atom for reads XCB_ATOM_NONE.
void internAtoms(xcb_connection_t* connection, std::span<const char* const> names,
                 std::span<std::uint32_t> atoms);

} // namespace kachirin::platform::x11
#endif
