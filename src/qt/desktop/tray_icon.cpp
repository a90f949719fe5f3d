#include "tray_icon.h"

#include "countdown/texts.h"
#include "session_bus.h"
#include "status_notifier_item.h"
#include "tray_menu.h"
#include "tray_pie.h"
#include "x11.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <array>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kachirin::desktop {

namespace {

// Where a status-notifier tray (D-Bus) takes its items.
const QString kStatusNotifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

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

// Whether a status-notifier tray shows items now.
bool statusNotifierHostRegistered(const QDBusConnection& bus)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        kStatusNotifierWatcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kStatusNotifierWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

} // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent), again_(new QTimer(this))
{
    again_->setSingleShot(true);
    again_->setInterval(kSettleMs);
    connect(again_, &QTimer::timeout, this, &TrayIcon::trayAppeared);
}

TrayIcon::~TrayIcon()
{
    if (looking_ && qApp != nullptr)
        qApp->removeNativeEventFilter(this);
}

void TrayIcon::attach(QWidget* mainWindow)
{
    window_ = mainWindow;
}

void TrayIcon::setPicture(const QIcon& picture)
{
    picture_ = picture;
    if (icon_ != nullptr)
        icon_->setIcon(currentPicture());
    else if (item_ != nullptr)
        item_->setIcon(currentPicture());
    else
        show();
}

void TrayIcon::setToolTip(const QString& text)
{
    const QString previous = toolTip_;
    toolTip_ = text;
    if (item_ != nullptr)
        item_->setToolTip(text);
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
    if (item_ != nullptr)
        item_->setIcon(currentPicture());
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
#if QT_CONFIG(xcb)
    // An X tray announces itself with a MANAGER message to the root window,
    // which Qt already listens to (it has the structure events selected).
    if (xcb_connection_t* connection = x11::connection()) {
        const auto atoms =
            x11::atoms(connection, std::array<const char*, 2>{"MANAGER", "_NET_SYSTEM_TRAY_S0"});
        managerAtom_ = atoms[0];
        selectionAtom_ = atoms[1];
        qApp->installNativeEventFilter(this);
    }
#endif
    // A status-notifier tray: its watcher's name comes (again), or a host
    // tells the watcher it is there.
    if (std::optional<QDBusConnection> bus = SessionBus::connection()) {
        watcher_ = new QDBusServiceWatcher(kStatusNotifierWatcher, *bus,
                                           QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            if (item_ != nullptr)
                item_->registerWithWatcher();
            again_->start();
        });
        bus->connect(kStatusNotifierWatcher, QStringLiteral("/StatusNotifierWatcher"), kStatusNotifierWatcher,
                     QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
    }
}

void TrayIcon::hostRegistered()
{
    again_->start();
}

bool TrayIcon::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
#if QT_CONFIG(xcb)
    if (eventType != "xcb_generic_event_t" || managerAtom_ == XCB_ATOM_NONE)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type == managerAtom_ && client->format == 32 && client->data.data32[1] == selectionAtom_ &&
        item_ == nullptr)
        again_->start(); // after Qt has taken the new tray in as well
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

void TrayIcon::trayAppeared()
{
    const std::optional<QDBusConnection> bus = SessionBus::connection();
    if (bus.has_value() && statusNotifierHostRegistered(*bus)) {
        // The D-Bus tray, from now on: Qt's X icon gives way to the item.
        delete icon_;
        icon_ = nullptr;
        if (item_ == nullptr && !picture_.isNull()) {
            auto* menu =
                new TrayMenu({{QString::fromUtf8(countdown::kShowWindow), [this] { bringUpWindow(); }},
                              {QString::fromUtf8(countdown::kQuit), [this] { closeWindow(); }}},
                             nullptr);
            item_ = new StatusNotifierItem(*bus, menu, this);
            item_->setTitle(QString::fromUtf8(countdown::kProgramName));
            item_->setIcon(currentPicture());
            item_->setToolTip(toolTip_);
            connect(item_, &StatusNotifierItem::activated, this, &TrayIcon::bringUpWindow);
            connect(item_, &StatusNotifierItem::menuAsked, this, &TrayIcon::showMenu);
            item_->registerWithWatcher();
        }
        return;
    }
    if (item_ != nullptr)
        return; // registered with the watcher; its host shows it when it comes back
    // Made anew: Qt docks an icon with an X tray only when it is shown.
    delete icon_;
    icon_ = nullptr;
    available_ = QSystemTrayIcon::isSystemTrayAvailable();
    show();
}

void TrayIcon::show()
{
    if (!looking_ || !available_ || icon_ != nullptr || item_ != nullptr)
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
