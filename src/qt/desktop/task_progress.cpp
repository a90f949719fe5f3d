#include "task_progress.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace kachirin::desktop {

namespace {

// The progress in that many steps: thousandths on the bus, percent on the window.
std::optional<int> scaled(std::optional<double> progress, int steps)
{
    if (!progress.has_value())
        return std::nullopt;
    return static_cast<int>(std::floor(std::clamp(*progress, 0.0, 1.0) * steps));
}

} // namespace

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
    launcherEntry_.send(scaled(progress_, 1000));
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
    xappProgress_.write(window_, scaled(progress_, 100));
}

} // namespace kachirin::desktop
