/*
 * Broadcasts progress as a D-Bus signal, which waits for no reply. send() drops repeats and looks
 * for the bus once, keeping the outcome, found or not, for the object's life.
 */
#include "launcher_entry.h"

#include "session_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

namespace kachirin::desktop {

namespace {

// The object the signal comes from: any path of our own will do.
const QString kLauncherEntryPath = QStringLiteral("/invalid/kachirin/Kachirin/LauncherEntry");

} // namespace

LauncherEntry::LauncherEntry() = default;

// Defined here because unique_ptr needs the complete QDBusConnection, which the header only
// declares.
LauncherEntry::~LauncherEntry() = default;

void LauncherEntry::send(std::optional<int> permille)
{
    // Nothing sent yet counts as none, so a first call with none ends here.
    if (permille == sentPermille_)
        return;
    if (!busLooked_) {
        busLooked_ = true;
        if (const std::optional<QDBusConnection> bus = SessionBus::connection())
            bus_ = std::make_unique<QDBusConnection>(*bus);
    }
    sentPermille_ = permille;
    if (bus_ == nullptr)
        return;
    QDBusMessage update = QDBusMessage::createSignal(
        kLauncherEntryPath, QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // 250 goes out as 0.25 and visible, none as 0.0 and hidden.
    const QVariantMap properties{
        {QStringLiteral("progress"), permille.has_value() ? *permille / 1000.0 : 0.0},
        {QStringLiteral("progress-visible"), permille.has_value()},
    };
    update << QStringLiteral("application://") + QGuiApplication::desktopFileName() +
                  QStringLiteral(".desktop")
           << properties;
    bus_->send(update);
}

} // namespace kachirin::desktop
