#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The structures of the status-notifier item (org.kde.StatusNotifierItem)
// and of its menu (com.canonical.dbusmenu) as they cross the bus.
namespace kachirin::desktop {

// One size of an icon: ARGB32 pixels in network byte order.
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using SniPixmaps = QList<SniPixmap>;

struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

// An entry of the menu and, to the depth asked, the entries under it.
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayout> children;
};

struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItems = QList<DBusMenuItem>;

// The icon at these sizes, as the item sends it.
[[nodiscard]] SniPixmaps sniPixmaps(const QIcon& icon, const QList<int>& sizes);

// Made known to QtDBus once, before anything is exported.
void registerStatusNotifierTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item);

} // namespace kachirin::desktop

Q_DECLARE_METATYPE(kachirin::desktop::SniPixmap)
Q_DECLARE_METATYPE(kachirin::desktop::SniToolTip)
Q_DECLARE_METATYPE(kachirin::desktop::DBusMenuLayout)
Q_DECLARE_METATYPE(kachirin::desktop::DBusMenuItem)
