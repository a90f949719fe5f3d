#include "session_bus.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace kachirin::desktop {

namespace {

bool sessionHasBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // Where libdbus looks when no address is given.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

} // namespace

void SessionBus::preventAutolaunch()
{
    // libdbus's own address for "no session bus": connecting fails at once.
    if (!sessionHasBus())
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
}

std::optional<QDBusConnection> SessionBus::connection()
{
    if (qgetenv("DBUS_SESSION_BUS_ADDRESS") == "disabled:" || !sessionHasBus())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

} // namespace kachirin::desktop
