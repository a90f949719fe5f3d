#pragma once

#include <QtGlobal>
#include <memory>
#include <optional>

class QDBusConnection;

namespace kachirin::desktop {

// Progress on the task button through the launcher-entry signal on the
// session bus (KDE Plasma's task manager, the docks).
class LauncherEntry {
    Q_DISABLE_COPY_MOVE(LauncherEntry)

public:
    LauncherEntry();
    ~LauncherEntry();

    // Sends the progress in thousandths, or none to hide it, when it changed.
    // The bus is looked for at the first send, not at start-up: a session
    // that never counts never asks.
    void send(std::optional<int> permille);

private:
    std::optional<int> sentPermille_;
    std::unique_ptr<QDBusConnection> bus_; // none where the session has no bus
    bool busLooked_ = false;
};

} // namespace kachirin::desktop
