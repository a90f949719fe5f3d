#pragma once

#include "launcher_entry.h"
#include "xapp_progress.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kachirin::desktop {

// Progress on the program's task button, the standard ways of the desktops:
// the launcher-entry signal on the session bus (LauncherEntry) and the XApp
// progress property of the main window (XAppProgress). Each is sent only
// when what it shows changes.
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
    void writeWindowProperty();

    QPointer<QWidget> window_;
    std::optional<double> progress_;
    LauncherEntry launcherEntry_;
    XAppProgress xappProgress_;
};

} // namespace kachirin::desktop
