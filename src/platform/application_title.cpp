#include "application_title.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kachirin::platform {

namespace {

#if QT_CONFIG(xcb)
std::uint32_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const std::uint32_t atom = reply->atom;
    std::free(reply); // xcb hands out malloc()ed replies
    return atom;
}

void setTextProperty(xcb_connection_t* connection, std::uint32_t window, std::uint32_t property,
                     std::uint32_t type, const QByteArray& value)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(value.size()), value.constData());
}

#endif

} // namespace

ApplicationTitle::ApplicationTitle(QObject* parent) : QObject(parent) {}

ApplicationTitle::~ApplicationTitle() = default;

QString ApplicationTitle::text() const
{
    return text_;
}

void ApplicationTitle::setText(const QString& text)
{
    text_ = text;
    apply();
}

void ApplicationTitle::attach(QWidget* mainWindow)
{
    if (window_ != nullptr)
        window_->removeEventFilter(this);
    window_ = mainWindow;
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
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, &ApplicationTitle::applyToX11Window, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ApplicationTitle::apply()
{
    if (window_ != nullptr)
        window_->setWindowIconText(text_);
    applyToX11Window();
    updateTray();
}

void ApplicationTitle::applyToX11Window()
{
#if QT_CONFIG(xcb)
    // Qt keeps the icon text to itself once the window exists, so it is
    // written to the X server here. Not on X11: nothing to do.
    auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // The QWindow's id, not the widget's: Qt leaves the widget's stale when
    // the native window is made anew.
    QWindow* handle = window_ != nullptr ? window_->windowHandle() : nullptr;
    if (x11 == nullptr || handle == nullptr || handle->handle() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    if (connection == nullptr)
        return;
    if (netWmIconNameAtom_ == XCB_ATOM_NONE) {
        netWmIconNameAtom_ = internAtom(connection, "_NET_WM_ICON_NAME");
        utf8StringAtom_ = internAtom(connection, "UTF8_STRING");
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
    xcb_flush(connection);
#endif
}

void ApplicationTitle::updateTray()
{
    if (tray_ == nullptr) {
        if (window_ == nullptr || !QSystemTrayIcon::isSystemTrayAvailable())
            return;
        const QIcon icon = window_->windowIcon();
        if (icon.isNull())
            return; // a tray icon without a picture would only show an empty slot
        tray_ = new QSystemTrayIcon(icon, this);
        tray_->show();
    }
    tray_->setToolTip(text_);
}

} // namespace kachirin::platform
