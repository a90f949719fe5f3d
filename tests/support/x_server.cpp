/*
 * Reads atoms and window properties over its own xcb connection, waiting for the reply to each
 * request. A property's type comes back as an atom, so reading one takes further round trips to
 * turn the name into an atom and the type back into a name. Check ok() before the other calls,
 * since xcb_connect returns an object even when it fails.
 */
#include "x_server.h"

#include <cstdlib>
#include <cstring>

namespace kachirin::testing {

XServer::XServer() : connection_(xcb_connect(nullptr, nullptr)) {}

XServer::~XServer()
{
    xcb_disconnect(connection_);
}

bool XServer::ok() const
{
    return xcb_connection_has_error(connection_) == 0;
}

xcb_window_t XServer::root() const
{
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    return screen.rem > 0 ? screen.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

xcb_atom_t XServer::atom(const char* name) const
{
    auto* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply); // xcb hands out malloc()ed replies
    return atom;
}

QPair<QByteArray, QByteArray> XServer::property(WId window, const char* name) const
{
    // The limit counts 32-bit units, so at most 4096 bytes come back and the rest is cut off.
    auto* reply = xcb_get_property_reply(connection_,
                                         xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window),
                                                          atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                         nullptr);
    if (reply == nullptr)
        return {};
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    const xcb_atom_t type = reply->type;
    std::free(reply);
    // A property that is not set has type 0, which has no name, so both parts come back empty.
    return {typeName(type), value};
}

std::vector<std::uint32_t> XServer::items(WId window, const char* name) const
{
    const QByteArray bytes = property(window, name).second;
    // Bytes beyond a multiple of four are dropped: 10 bytes give 2 items, with 8 bytes copied.
    std::vector<std::uint32_t> items(static_cast<std::size_t>(bytes.size()) / 4);
    std::memcpy(items.data(), bytes.constData(), items.size() * 4);
    return items;
}

QByteArray XServer::typeName(xcb_atom_t type) const
{
    auto* reply = xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, type), nullptr);
    if (reply == nullptr)
        return {};
    const QByteArray name(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    std::free(reply);
    return name;
}

} // namespace kachirin::testing
