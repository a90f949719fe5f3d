#include "tray_icon.h"

#include "countdown/texts.h"
#include "status_notifier_item.h"
#include "status_notifier_tray.h"
#include "tray_pie.h"
#include "xembed_tray_watch.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace kachirin::desktop {

namespace {

// A tray host coming or going is taken in one go once its events settle.
constexpr int kSettleMs = 200;

// Qt's XEmbed tray icon is a top-level widget of this name; a D-Bus tray has none.
QWidget* xembedTrayWidget()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->objectName() == QLatin1String("QSystemTrayIconSys") && w->isVisible();
    });
    return found != windows.end() ? *found : nullptr;
}

} // namespace

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent), again_(new QTimer(this)), statusNotifier_(new StatusNotifierTray(this)),
      xembed_(new XEmbedTrayWatch(this))
{
    again_->setSingleShot(true);
    again_->setInterval(kSettleMs);
    connect(again_, &QTimer::timeout, this, &TrayIcon::trayAppeared);
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::attach(QWidget* mainWindow)
{
    window_ = mainWindow;
}

void TrayIcon::setPicture(const QIcon& picture)
{
    picture_ = picture;
    if (icon_ != nullptr)
        icon_->setIcon(currentPicture());
    else if (statusNotifier_->item() != nullptr)
        statusNotifier_->item()->setIcon(currentPicture());
    else
        show();
}

void TrayIcon::setToolTip(const QString& text)
{
    if (text == toolTip_)
        return;
    const QString previous = toolTip_;
    toolTip_ = text;
    if (statusNotifier_->item() != nullptr)
        statusNotifier_->item()->setToolTip(text);
    if (icon_ == nullptr)
        return;
    icon_->setToolTip(text);
    followShownToolTip(previous);
}

void TrayIcon::setProgress(std::optional<double> progress)
{
    const int remaining = pieRemainingSteps(progress);
    if (remaining == remaining_)
        return;
    remaining_ = remaining;
    if (icon_ != nullptr)
        icon_->setIcon(currentPicture());
    if (statusNotifier_->item() != nullptr)
        statusNotifier_->item()->setIcon(currentPicture());
}

void TrayIcon::lookForTray()
{
    if (!looking_) {
        looking_ = true;
        followTray();
    }
    trayAppeared();
}

void TrayIcon::followTray()
{
    connect(statusNotifier_, &StatusNotifierTray::changed, again_, qOverload<>(&QTimer::start));
    // After Qt has taken the new X tray in as well.
    connect(xembed_, &XEmbedTrayWatch::trayStarted, this, [this] {
        if (statusNotifier_->item() == nullptr)
            again_->start();
    });
    xembed_->follow();
    statusNotifier_->follow();
}

void TrayIcon::trayAppeared()
{
    if (statusNotifier_->hostShowsItems()) {
        // The D-Bus tray, from now on: Qt's X icon gives way to the item.
        delete icon_;
        icon_ = nullptr;
        if (statusNotifier_->item() == nullptr && !picture_.isNull()) {
            StatusNotifierItem* item = statusNotifier_->makeItem(
                {{QString::fromUtf8(countdown::kShowWindow), [this] { bringUpWindow(); }},
                 {QString::fromUtf8(countdown::kQuit), [this] { closeWindow(); }}});
            if (item == nullptr)
                return;
            item->setTitle(QString::fromUtf8(countdown::kProgramName));
            item->setIcon(currentPicture());
            item->setToolTip(toolTip_);
            connect(item, &StatusNotifierItem::activated, this, &TrayIcon::bringUpWindow);
            connect(item, &StatusNotifierItem::menuAsked, this, &TrayIcon::showMenu);
            item->registerWithWatcher();
        }
        return;
    }
    if (statusNotifier_->item() != nullptr)
        return; // registered with the watcher; its host shows it when it comes back
    // Made anew: Qt docks an icon with an X tray only when it is shown.
    delete icon_;
    icon_ = nullptr;
    available_ = QSystemTrayIcon::isSystemTrayAvailable();
    show();
}

void TrayIcon::show()
{
    if (!looking_ || !available_ || icon_ != nullptr || statusNotifier_->item() != nullptr)
        return;
    if (picture_.isNull())
        return; // a tray icon without a picture would only show an empty slot
    icon_ = new QSystemTrayIcon(currentPicture(), this);
    icon_->setToolTip(toolTip_);
    icon_->setContextMenu(menu());
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            bringUpWindow();
    });
    icon_->show();
}

QIcon TrayIcon::currentPicture() const
{
    return remaining_ < 0 ? picture_ : pieIcon(picture_, remaining_);
}

void TrayIcon::bringUpWindow()
{
    if (window_ == nullptr)
        return;
    if (window_->isMinimized())
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TrayIcon::closeWindow()
{
    if (window_ != nullptr)
        window_->close();
}

QMenu* TrayIcon::menu()
{
    if (menu_ == nullptr) {
        menu_ = std::make_unique<QMenu>();
        connect(menu_->addAction(QString::fromUtf8(countdown::kShowWindow)), &QAction::triggered, this,
                &TrayIcon::bringUpWindow);
        connect(menu_->addAction(QString::fromUtf8(countdown::kQuit)), &QAction::triggered, this,
                &TrayIcon::closeWindow);
    }
    return menu_.get();
}

void TrayIcon::showMenu(int x, int y)
{
    menu()->popup(QPoint(x, y));
}

void TrayIcon::followShownToolTip(const QString& previous)
{
    // Qt's XEmbed icon shows its tooltip once, at the pointer's arrival, and
    // leaves it as it was: while it is up, it is shown again with the new text.
    if (!QToolTip::isVisible() || QToolTip::text() != previous || previous == toolTip_)
        return;
    QWidget* widget = xembedTrayWidget();
    if (widget == nullptr)
        return;
    QToolTip::showText(QCursor::pos(), toolTip_, widget);
}

} // namespace kachirin::desktop
