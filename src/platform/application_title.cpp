#include "application_title.h"

#include "task_progress.h"
#include "tray_icon.h"
#include "x11.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kachirin::platform {

namespace {

#if QT_CONFIG(xcb)
void setTextProperty(xcb_connection_t* connection, std::uint32_t window, std::uint32_t property,
                     std::uint32_t type, const QByteArray& value)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(value.size()), value.constData());
}

#endif

} // namespace

ApplicationTitle::ApplicationTitle(QObject* parent)
    : QObject(parent), taskProgress_(new TaskProgress(this)), tray_(new TrayIcon(this))
{}

ApplicationTitle::~ApplicationTitle() = default;

QString ApplicationTitle::text() const
{
    return text_;
}

void ApplicationTitle::setText(const QString& text)
{
    if (text == text_ && trayDecided_)
        return;
    text_ = text;
    apply();
    decideTray();
}

void ApplicationTitle::setProgress(std::optional<double> progress)
{
    taskProgress_->setProgress(progress);
    tray_->setProgress(progress);
}

void ApplicationTitle::attach(QWidget* mainWindow)
{
    taskProgress_->attach(mainWindow);
    tray_->attach(mainWindow);
    if (window_ != nullptr)
        window_->removeEventFilter(this);
    window_ = mainWindow;
    // Looked up again for the new window, but not before it is first shown or
    // titled: the look-up costs round trips that would delay the start.
    trayDecided_ = false;
    if (window_ != nullptr)
        window_->installEventFilter(this);
    apply();
}

bool ApplicationTitle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
        applyToX11Window();
        // A change of window flags makes Qt replace the X window only after
        // the show event, under the same QWindow: write the name once more then.
        // The tray is looked for then too, once the window is on its way.
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    applyToX11Window();
                    decideTray();
                },
                Qt::QueuedConnection);
    }
    // The picture may come only after the window is shown, to keep the
    // decoding of it off the way to the first map.
    if (watched == window_ && event->type() == QEvent::WindowIconChange)
        tray_->setPicture(window_->windowIcon());
    return QObject::eventFilter(watched, event);
}

void ApplicationTitle::apply()
{
    // Qt would write the name to the X server as well: once is enough. It is
    // told only where our own write cannot reach (no native window, no X11).
    if (!applyToX11Window() && window_ != nullptr)
        window_->setWindowIconText(text_);
    tray_->setToolTip(text_);
}

bool ApplicationTitle::applyToX11Window()
{
#if QT_CONFIG(xcb)
    // Qt writes only _NET_WM_ICON_NAME, and not again to a native window made
    // anew, so both names are written to the X server here.
    // The QWindow's id, not the widget's: Qt leaves the widget's stale when
    // the native window is made anew.
    QWindow* handle = window_ != nullptr ? window_->windowHandle() : nullptr;
    xcb_connection_t* connection = x11::connection();
    if (connection == nullptr || handle == nullptr || handle->handle() == nullptr)
        return false;
    if (netWmIconNameAtom_ == XCB_ATOM_NONE) {
        constexpr std::array<const char*, 2> names{"_NET_WM_ICON_NAME", "UTF8_STRING"};
        std::array<std::uint32_t, 2> atoms{};
        x11::internAtoms(connection, names, atoms);
        netWmIconNameAtom_ = atoms[0];
        utf8StringAtom_ = atoms[1];
    }
    const auto window = static_cast<std::uint32_t>(handle->winId());
    const QByteArray utf8 = text_.toUtf8();
    if (netWmIconNameAtom_ != XCB_ATOM_NONE && utf8StringAtom_ != XCB_ATOM_NONE)
        setTextProperty(connection, window, netWmIconNameAtom_, utf8StringAtom_, utf8);
    // WM_ICON_NAME is Latin-1 STRING where the text allows it, else UTF8_STRING.
    const bool latin1 = std::all_of(text_.begin(), text_.end(), [](QChar c) { return c.unicode() < 256; });
    if (latin1)
        setTextProperty(connection, window, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, text_.toLatin1());
    else if (utf8StringAtom_ != XCB_ATOM_NONE)
        setTextProperty(connection, window, XCB_ATOM_WM_ICON_NAME, utf8StringAtom_, utf8);
    // Qt does not flush on every turn of its loop: without this the name can
    // wait for the next repaint.
    xcb_flush(connection);
    return true;
#else
    return false;
#endif
}

void ApplicationTitle::decideTray()
{
    // Asking whether there is a tray is a round trip to the X server: it is
    // asked once per attached window, not at every change of the text. From
    // then on the tray icon follows the tray by itself.
    if (trayDecided_ || window_ == nullptr)
        return;
    trayDecided_ = true;
    tray_->setPicture(window_->windowIcon());
    tray_->lookForTray();
}

} // namespace kachirin::platform
