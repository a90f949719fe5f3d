#include "x11.h"

#if QT_CONFIG(xcb)
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kachirin::platform::x11 {

xcb_connection_t* connection()
{
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

void internAtoms(xcb_connection_t* connection, std::span<const char* const> names,
                 std::span<std::uint32_t> atoms)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (const char* name : names)
        cookies.push_back(
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    for (std::size_t i = 0; i < cookies.size() && i < atoms.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        atoms[i] = reply != nullptr ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
        std::free(reply); // xcb hands out malloc()ed replies
    }
}

} // namespace kachirin::platform::x11
#endif
