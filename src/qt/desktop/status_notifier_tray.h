#pragma once

#include "tray_menu.h"

#include <QObject>
#include <vector>

class QDBusServiceWatcher;

namespace kachirin::desktop {

class StatusNotifierItem;

// The status-notifier tray (D-Bus): whether a host shows items, the watcher
// and hosts coming and going, and the program's item in it, registered
// again with each new watcher.
class StatusNotifierTray : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusNotifierTray)

public:
    explicit StatusNotifierTray(QObject* parent = nullptr);
    ~StatusNotifierTray() override;

    // From now on, changed() when the watcher's name comes (again) or a host
    // tells the watcher it is there; nothing without a session bus.
    void follow();
    // Whether a host shows items now; false without a session bus.
    [[nodiscard]] bool hostShowsItems() const;
    // The program's item, once made.
    [[nodiscard]] StatusNotifierItem* item() const;
    // Makes the item with a menu of those entries, once; null without a
    // session bus. The caller fills it in and registers it.
    StatusNotifierItem* makeItem(std::vector<TrayMenu::Entry> menu);

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void hostRegistered();

private:
    QDBusServiceWatcher* watcher_ = nullptr;
    StatusNotifierItem* item_ = nullptr;
};

} // namespace kachirin::desktop
