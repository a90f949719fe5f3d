#pragma once

#include <QByteArray>
#include <QPair>
#include <QtGui/qwindowdefs.h>
#include <cstdint>
#include <vector>
#include <xcb/xcb.h>

namespace kachirin::testing {

// A connection of our own to the X server, so that what is read is what
// reached the server.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    [[nodiscard]] bool ok() const;
    [[nodiscard]] xcb_connection_t* connection() const { return connection_; }
    [[nodiscard]] xcb_window_t root() const;

    // Also a round trip: every request sent before it has reached the server.
    xcb_atom_t atom(const char* name) const;
    // The property's type name and bytes.
    [[nodiscard]] QPair<QByteArray, QByteArray> property(WId window, const char* name) const;
    // A property of 32-bit items (CARDINAL, ATOM) as its items.
    [[nodiscard]] std::vector<std::uint32_t> items(WId window, const char* name) const;

private:
    [[nodiscard]] QByteArray typeName(xcb_atom_t type) const;

    xcb_connection_t* connection_;
};

} // namespace kachirin::testing
