#pragma once

#include "status_notifier_types.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QIcon>
#include <QObject>
#include <QString>

namespace kachirin::desktop {

class TrayMenu;

// The program's item in a status-notifier tray (org.kde.StatusNotifierItem),
// written here rather than taken from Qt so that hosts find every property
// they read (the accessible descriptions among them), the menu, and a change
// signalled only when what they show changes.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ emptyText)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QString IconName READ emptyText)
    Q_PROPERTY(kachirin::desktop::SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(kachirin::desktop::SniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(kachirin::desktop::SniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(kachirin::desktop::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(QString IconAccessibleDesc READ title)
    Q_PROPERTY(QString AttentionAccessibleDesc READ title)
    Q_DISABLE_COPY_MOVE(StatusNotifierItem)

public:
    // Exported on bus at once, with menu as its menu (made a child).
    StatusNotifierItem(const QDBusConnection& bus, TrayMenu* menu, QObject* parent);
    ~StatusNotifierItem() override;

    // Tells the tray's watcher that the item is there: at the start, and
    // again whenever a watcher (re)appears.
    void registerWithWatcher();

    void setTitle(const QString& title);
    void setIcon(const QIcon& icon);
    void setToolTip(const QString& text);

    [[nodiscard]] QString category() const;
    [[nodiscard]] QString id() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString status() const;
    [[nodiscard]] int windowId() const;
    [[nodiscard]] QString emptyText() const;
    [[nodiscard]] QDBusObjectPath menu() const;
    [[nodiscard]] bool itemIsMenu() const;
    [[nodiscard]] SniPixmaps iconPixmap() const;
    [[nodiscard]] SniPixmaps noPixmaps() const;
    [[nodiscard]] SniToolTip toolTip() const;

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void Scroll(int delta, const QString& orientation);
    Q_SCRIPTABLE void ProvideXdgActivationToken(const QString& token);

Q_SIGNALS:
    Q_SCRIPTABLE void NewTitle();
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewAttentionIcon();
    Q_SCRIPTABLE void NewOverlayIcon();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewStatus(const QString& status);
    Q_SCRIPTABLE void NewMenu();
    // Not on the bus: a click (Activate) on the item.
    void activated();
    // Not on the bus: the host asks the program for its menu at (x, y).
    void menuAsked(int x, int y);

private:
    QDBusConnection bus_;
    QString service_;
    QString title_;
    QString toolTip_;
    SniPixmaps pixmaps_;
};

} // namespace kachirin::desktop
