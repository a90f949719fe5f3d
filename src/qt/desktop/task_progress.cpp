#include "task_progress.h"

#include "window/progress_steps.h"

#include <QEvent>

namespace kachirin::desktop {

TaskProgress::TaskProgress(QObject* parent) : QObject(parent) {}

TaskProgress::~TaskProgress() = default;

void TaskProgress::attach(QWidget* mainWindow)
{
    if (window_ != nullptr)
        window_->removeEventFilter(this);
    window_ = mainWindow;
    xappProgress_.forget();
    if (window_ != nullptr)
        window_->installEventFilter(this);
    writeWindowProperty();
}

void TaskProgress::setProgress(std::optional<double> progress)
{
    progress_ = progress;
    launcherEntry_.send(window::stepsRun(progress_, 1000)); // thousandths on the bus
    writeWindowProperty();
}

bool TaskProgress::eventFilter(QObject* watched, QEvent* event)
{
    // A native window made anew has none of the properties: written again.
    if (watched == window_ && event->type() == QEvent::WinIdChange) {
        xappProgress_.forget();
        writeWindowProperty();
    }
    return QObject::eventFilter(watched, event);
}

void TaskProgress::writeWindowProperty()
{
    xappProgress_.write(window_, window::stepsRun(progress_, 100)); // percent on the window
}

} // namespace kachirin::desktop
