#pragma once

#include <QDBusConnection>
#include <optional>

namespace kachirin::desktop {

// The D-Bus session bus, where the session has one. Without an address and
// without the bus socket in the runtime folder libdbus would start a bus of
// its own through dbus-launch (X11 autolaunch): a daemon per program run that
// nothing else talks to. That is switched off before Qt first asks.
class SessionBus {
public:
    SessionBus() = delete;

    // Called before the application object is made.
    static void preventAutolaunch();
    // The connection, or none where the session has no bus.
    [[nodiscard]] static std::optional<QDBusConnection> connection();
};

} // namespace kachirin::desktop
