#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QDBusConnection;

namespace kachirin::desktop {

// Progress on the program's task button, the standard ways of the desktops:
// the launcher-entry signal on the session bus (KDE Plasma's task manager,
// the docks) and the XApp progress property of the main window (Cinnamon).
// Each is sent only when what it shows changes.
class TaskProgress : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaskProgress)

public:
    explicit TaskProgress(QObject* parent = nullptr);
    ~TaskProgress() override;

    void attach(QWidget* mainWindow);
    // 0..1, or none to hide it.
    void setProgress(std::optional<double> progress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sendLauncherEntry();
    void writeWindowProperty();

    QPointer<QWidget> window_;
    std::optional<double> progress_;
    // What was last sent: thousandths on the bus, percent on the window.
    std::optional<int> sentPermille_;
    std::unique_ptr<QDBusConnection> bus_; // none where the session has no bus
    bool busLooked_ = false;
    std::optional<int> writtenPercent_;
    bool windowWritten_ = false;
};

} // namespace kachirin::desktop
