/*
 * Gives callers xcb access to the X server Qt is already connected to: the connection, atoms by
 * name, a widget's native window, and what runs the display. connection() is null when there is no
 * X11, and the functions that take a connection use it without a test, so callers check it first.
 * The atom cache is shared by all calls and has no lock, so they belong on one thread.
 */
#include "x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcbext.h>

namespace kachirin::desktop::x11 {

// The connection stays Qt's: callers borrow it and must not disconnect it.
xcb_connection_t* connection()
{
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Sends the requests for all unknown names before it waits for the first reply, so three new names
// cost about one round trip, not three. If the spans differ in length, the shorter one sets how
// many are looked up.
void atoms(xcb_connection_t* connection, std::span<const char* const> names, std::span<std::uint32_t> result)
{
    // One connection per program run, so one cache.
    static std::map<std::string, std::uint32_t, std::less<>> known;
    std::vector<std::pair<std::size_t, xcb_intern_atom_cookie_t>> asked;
    for (std::size_t i = 0; i < names.size() && i < result.size(); ++i) {
        const auto found = known.find(std::string_view(names[i]));
        if (found != known.end()) {
            result[i] = found->second;
            continue;
        }
        // The 0 (only_if_exists) has the server create an atom that isn't there yet, so a name no
        // one has used still gets one.
        asked.emplace_back(
            i, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]));
    }
    for (const auto& [i, cookie] : asked) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        result[i] = reply != nullptr ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
        std::free(reply); // xcb hands out malloc()ed replies
        // A failed request isn't remembered, so the next call asks again.
        if (result[i] != XCB_ATOM_NONE)
            known.emplace(names[i], result[i]);
    }
}

std::optional<xcb_window_t> nativeWindow(const QWidget* widget)
{
    // The QWindow's id, not the widget's: Qt leaves the widget's stale when
    // the native window is made anew.
    const QWindow* handle = widget != nullptr ? widget->windowHandle() : nullptr;
    // Without a platform window winId() would create one; the test on handle() keeps this a mere
    // look-up.
    if (connection() == nullptr || handle == nullptr || handle->handle() == nullptr)
        return std::nullopt;
    return static_cast<xcb_window_t>(handle->winId());
}

bool onXWayland(xcb_connection_t* connection)
{
    // libxcb asks the server once per connection and keeps the answer.
    static xcb_extension_t xwayland{"XWAYLAND", 0};
    // The reply belongs to xcb's cache and must not be freed, unlike the others here.
    const xcb_query_extension_reply_t* reply = xcb_get_extension_data(connection, &xwayland);
    return reply != nullptr && reply->present != 0;
}

// The root's check property holds the id of a window the manager keeps, and that window carries
// the name. The result is empty when either property is missing or of another type.
std::string windowManagerName(xcb_connection_t* connection, xcb_window_t root)
{
    static constexpr std::array<const char*, 3> kNames{"_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME",
                                                       "UTF8_STRING"};
    const auto [check, name, utf8] = atoms(connection, kNames);
    const auto property = [connection](xcb_window_t window, xcb_atom_t atom, xcb_atom_t type) {
        // The length is in units of four bytes: 256 reads up to 1024 bytes, and a longer value is
        // cut there.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom, type, 0, 256), nullptr);
        std::string value;
        if (reply != nullptr && reply->type == type)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply); // xcb hands out malloc()ed replies
        return value;
    };
    const std::string window = property(root, check, XCB_ATOM_WINDOW);
    if (window.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t id = XCB_WINDOW_NONE;
    // Copied byte by byte because the string's buffer is characters, not a window id to be read in
    // place.
    std::memcpy(&id, window.data(), sizeof id);
    return property(id, name, utf8);
}

} // namespace kachirin::desktop::x11
