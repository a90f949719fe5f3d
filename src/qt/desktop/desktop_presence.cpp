#include "desktop_presence.h"

#include "icon_name.h"
#include "task_progress.h"
#include "tray_icon.h"

#include <QEvent>

namespace kachirin::desktop {

DesktopPresence::DesktopPresence(QObject* parent)
    : QObject(parent), iconName_(new IconName(this)), taskProgress_(new TaskProgress(this)),
      tray_(new TrayIcon(this))
{}

DesktopPresence::~DesktopPresence() = default;

QString DesktopPresence::title() const
{
    return title_;
}

void DesktopPresence::setTitle(const QString& title)
{
    if (title == title_ && trayLookedFor_)
        return;
    title_ = title;
    iconName_->setText(title_);
    lookForTray();
}

QString DesktopPresence::toolTip() const
{
    return toolTip_;
}

void DesktopPresence::setToolTip(const QString& text)
{
    toolTip_ = text;
    tray_->setToolTip(text);
}

void DesktopPresence::setProgress(std::optional<double> progress)
{
    taskProgress_->setProgress(progress);
    tray_->setProgress(progress);
}

void DesktopPresence::attach(QWidget* mainWindow)
{
    iconName_->attach(mainWindow);
    taskProgress_->attach(mainWindow);
    tray_->attach(mainWindow);
    if (window_ != nullptr)
        window_->removeEventFilter(this);
    window_ = mainWindow;
    // Looked up again for the new window, but not before it is first shown or
    // titled: the look-up costs round trips that would delay the start.
    trayLookedFor_ = false;
    if (window_ != nullptr)
        window_->installEventFilter(this);
}

bool DesktopPresence::eventFilter(QObject* watched, QEvent* event)
{
    // The tray is looked for once the window is on its way.
    if (watched == window_ && event->type() == QEvent::Show)
        QMetaObject::invokeMethod(
            this, [this] { lookForTray(); }, Qt::QueuedConnection);
    // The picture may come only after the window is shown, to keep the
    // decoding of it off the way to the first map.
    if (watched == window_ && event->type() == QEvent::WindowIconChange)
        tray_->setPicture(window_->windowIcon());
    return QObject::eventFilter(watched, event);
}

void DesktopPresence::lookForTray()
{
    // Asking whether there is a tray is a round trip to the X server: it is
    // asked once per attached window, not at every change of the title. From
    // then on the tray icon follows the tray by itself.
    if (trayLookedFor_ || window_ == nullptr)
        return;
    trayLookedFor_ = true;
    tray_->setPicture(window_->windowIcon());
    tray_->lookForTray();
}

} // namespace kachirin::desktop
