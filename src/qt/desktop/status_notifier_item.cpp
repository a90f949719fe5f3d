#include "status_notifier_item.h"

#include "tray_menu.h"

#include <QCoreApplication>
#include <QDBusMessage>

namespace kachirin::desktop {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");

// The size sent: what panels draw. Plasma reads the whole item again at each
// change of the icon or the tooltip, so every size sent crosses the bus each
// time; hosts scale this one.
const QList<int> kSentSizes{22};

} // namespace

StatusNotifierItem::StatusNotifierItem(const QDBusConnection& bus, TrayMenu* menu, QObject* parent)
    : QObject(parent), bus_(bus),
      service_(QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid()))
{
    registerStatusNotifierTypes();
    menu->setParent(this);
    bus_.registerObject(kMenuPath, menu,
                        QDBusConnection::ExportScriptableContents | QDBusConnection::ExportAllProperties);
    bus_.registerObject(kItemPath, this,
                        QDBusConnection::ExportScriptableContents | QDBusConnection::ExportAllProperties);
    bus_.registerService(service_);
}

StatusNotifierItem::~StatusNotifierItem()
{
    bus_.unregisterObject(kItemPath);
    bus_.unregisterObject(kMenuPath);
    bus_.unregisterService(service_);
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    // By its path, as libappindicator's items register: every watcher takes
    // that form. GNOME's AppIndicator host, given the service name, also
    // watches the name and drops the item for good when the name's owner
    // comes back after the item's properties (about one start in two).
    call << kItemPath;
    bus_.call(call, QDBus::NoBlock);
}

void StatusNotifierItem::setTitle(const QString& title)
{
    if (title == title_)
        return;
    title_ = title;
    Q_EMIT NewTitle();
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    SniPixmaps pixmaps = sniPixmaps(icon, kSentSizes);
    const bool same =
        pixmaps.size() == pixmaps_.size() &&
        std::equal(pixmaps.begin(), pixmaps.end(), pixmaps_.begin(), [](const auto& a, const auto& b) {
            return a.width == b.width && a.height == b.height && a.argb == b.argb;
        });
    if (same)
        return;
    pixmaps_ = std::move(pixmaps);
    Q_EMIT NewIcon();
}

void StatusNotifierItem::setToolTip(const QString& text)
{
    if (text == toolTip_)
        return;
    toolTip_ = text;
    Q_EMIT NewToolTip();
}

QString StatusNotifierItem::category() const
{
    return QStringLiteral("ApplicationStatus");
}

QString StatusNotifierItem::id() const
{
    return QStringLiteral("kachirin");
}

QString StatusNotifierItem::title() const
{
    return title_;
}

QString StatusNotifierItem::status() const
{
    return QStringLiteral("Active");
}

int StatusNotifierItem::windowId() const
{
    return 0;
}

QString StatusNotifierItem::emptyText() const
{
    return {};
}

QDBusObjectPath StatusNotifierItem::menu() const
{
    return QDBusObjectPath(kMenuPath);
}

bool StatusNotifierItem::itemIsMenu() const
{
    return false;
}

SniPixmaps StatusNotifierItem::iconPixmap() const
{
    return pixmaps_;
}

SniPixmaps StatusNotifierItem::noPixmaps() const
{
    return {};
}

SniToolTip StatusNotifierItem::toolTip() const
{
    // The icon is left out: hosts show the item's own, and it would cross the
    // bus again at every reading of the text.
    return SniToolTip{QString(), {}, toolTip_, QString()};
}

void StatusNotifierItem::Activate(int /*x*/, int /*y*/)
{
    Q_EMIT activated();
}

void StatusNotifierItem::SecondaryActivate(int /*x*/, int /*y*/) {}

void StatusNotifierItem::ContextMenu(int x, int y)
{
    Q_EMIT menuAsked(x, y);
}

void StatusNotifierItem::Scroll(int /*delta*/, const QString& /*orientation*/) {}

void StatusNotifierItem::ProvideXdgActivationToken(const QString& /*token*/) {}

} // namespace kachirin::desktop
