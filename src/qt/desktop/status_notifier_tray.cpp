/*
 * Finds the desktop's tray over the session bus and holds the one item shown in it. Once follow()
 * has run, a new watcher gets the item registered again, if there is one, before changed() goes
 * out; a newly registered host sends changed() alone. The signal carries no answer, so a listener
 * calls hostShowsItems(), which asks the watcher afresh.
 */
#include "status_notifier_tray.h"

#include "session_bus.h"
#include "status_notifier_item.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace kachirin::desktop {

namespace {

// Where a status-notifier tray takes its items.
const QString kStatusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

StatusNotifierTray::StatusNotifierTray(QObject* parent) : QObject(parent) {}

StatusNotifierTray::~StatusNotifierTray() = default;

void StatusNotifierTray::follow()
{
    // A second watch would send changed() twice for each event. Without a bus watcher_ stays null,
    // so a later call tries again.
    if (watcher_ != nullptr)
        return;
    std::optional<QDBusConnection> bus = SessionBus::connection();
    if (!bus.has_value())
        return;
    watcher_ = new QDBusServiceWatcher(kStatusNotifierWatcher, *bus,
                                       QDBusServiceWatcher::WatchForRegistration, this);
    // item_ is read when the signal comes, so an item made after follow() is registered too.
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (item_ != nullptr)
            item_->registerWithWatcher();
        Q_EMIT changed();
    });
    bus->connect(kStatusNotifierWatcher, kWatcherPath, kStatusNotifierWatcher,
                 QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
}

void StatusNotifierTray::hostRegistered()
{
    Q_EMIT changed();
}

bool StatusNotifierTray::hostShowsItems() const
{
    const std::optional<QDBusConnection> bus = SessionBus::connection();
    if (!bus.has_value())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(kStatusNotifierWatcher, kWatcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kStatusNotifierWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    // Holds up the calling thread for at most 2000 ms; a timeout comes back as an error message
    // and counts as no host.
    const QDBusMessage reply = bus->call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get wraps its value in a variant, hence the two steps; an unexpected type ends as
    // false.
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

StatusNotifierItem* StatusNotifierTray::item() const
{
    return item_;
}

StatusNotifierItem* StatusNotifierTray::makeItem(std::vector<TrayMenu::Entry> menu)
{
    // The entries passed are dropped when the item already exists.
    if (item_ != nullptr)
        return item_;
    const std::optional<QDBusConnection> bus = SessionBus::connection();
    if (!bus.has_value())
        return nullptr;
    item_ = new StatusNotifierItem(*bus, new TrayMenu(std::move(menu), nullptr), this);
    return item_;
}

} // namespace kachirin::desktop
