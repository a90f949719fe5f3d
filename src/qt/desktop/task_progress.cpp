#include "task_progress.h"

#include "session_bus.h"
#include "x11.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEvent>
#include <QGuiApplication>
#include <QVariantMap>
#include <algorithm>
#include <array>
#include <cmath>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kachirin::desktop {

namespace {

// The object the signal comes from: any path of our own will do.
const QString kLauncherEntryPath = QStringLiteral("/invalid/kachirin/Kachirin/LauncherEntry");

int scaled(double progress, int steps)
{
    return static_cast<int>(std::floor(std::clamp(progress, 0.0, 1.0) * steps));
}

} // namespace

TaskProgress::TaskProgress(QObject* parent) : QObject(parent) {}

TaskProgress::~TaskProgress() = default;

void TaskProgress::attach(QWidget* mainWindow)
{
    if (window_ != nullptr)
        window_->removeEventFilter(this);
    window_ = mainWindow;
    writtenPercent_.reset();
    windowWritten_ = false;
    if (window_ != nullptr)
        window_->installEventFilter(this);
    writeWindowProperty();
}

void TaskProgress::setProgress(std::optional<double> progress)
{
    progress_ = progress;
    sendLauncherEntry();
    writeWindowProperty();
}

bool TaskProgress::eventFilter(QObject* watched, QEvent* event)
{
    // A native window made anew has none of the properties: written again.
    if (watched == window_ && event->type() == QEvent::WinIdChange) {
        writtenPercent_.reset();
        windowWritten_ = false;
        writeWindowProperty();
    }
    return QObject::eventFilter(watched, event);
}

void TaskProgress::sendLauncherEntry()
{
    const std::optional<int> permille =
        progress_.has_value() ? std::optional<int>(scaled(*progress_, 1000)) : std::nullopt;
    if (permille == sentPermille_)
        return;
    // The bus is looked for at the first showing, not at start-up: a session
    // that never counts never asks.
    if (!busLooked_) {
        busLooked_ = true;
        if (const std::optional<QDBusConnection> bus = SessionBus::connection())
            bus_ = std::make_unique<QDBusConnection>(*bus);
    }
    sentPermille_ = permille;
    if (bus_ == nullptr)
        return;
    QDBusMessage update = QDBusMessage::createSignal(
        kLauncherEntryPath, QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    const QVariantMap properties{
        {QStringLiteral("progress"), permille.has_value() ? *permille / 1000.0 : 0.0},
        {QStringLiteral("progress-visible"), permille.has_value()},
    };
    update << QStringLiteral("application://") + QGuiApplication::desktopFileName() +
                  QStringLiteral(".desktop")
           << properties;
    bus_->send(update);
}

void TaskProgress::writeWindowProperty()
{
#if QT_CONFIG(xcb)
    const std::optional<int> percent =
        progress_.has_value() ? std::optional<int>(scaled(*progress_, 100)) : std::nullopt;
    if (percent == writtenPercent_ && (percent.has_value() || !windowWritten_))
        return;
    // Nothing to clear on a window never written to.
    if (!percent.has_value() && !windowWritten_)
        return;
    const std::optional<xcb_window_t> native = x11::nativeWindow(window_);
    if (!native.has_value())
        return;
    xcb_connection_t* connection = x11::connection();
    const auto [progressAtom, pulseAtom] = x11::atoms(
        connection, std::array<const char*, 2>{"_NET_WM_XAPP_PROGRESS", "_NET_WM_XAPP_PROGRESS_PULSE"});
    if (progressAtom == XCB_ATOM_NONE || pulseAtom == XCB_ATOM_NONE)
        return;
    const xcb_window_t window = *native;
    if (percent.has_value()) {
        const std::uint32_t value = static_cast<std::uint32_t>(*percent);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, progressAtom, XCB_ATOM_CARDINAL, 32, 1,
                            &value);
        if (!windowWritten_) {
            // A measured share, not the busy pulse.
            const std::uint32_t noPulse = 0;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, pulseAtom, XCB_ATOM_CARDINAL, 32,
                                1, &noPulse);
        }
        windowWritten_ = true;
    } else {
        xcb_delete_property(connection, window, progressAtom);
        xcb_delete_property(connection, window, pulseAtom);
        windowWritten_ = false;
    }
    writtenPercent_ = percent;
    xcb_flush(connection);
#endif
}

} // namespace kachirin::desktop
