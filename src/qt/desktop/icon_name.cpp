#include "icon_name.h"

#include "x11.h"

#include <QEvent>
#include <algorithm>
#include <array>

namespace kachirin::desktop {

namespace {

void setTextProperty(xcb_connection_t* connection, std::uint32_t window, std::uint32_t property,
                     std::uint32_t type, const QByteArray& value)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(value.size()), value.constData());
}

} // namespace

IconName::IconName(QObject* parent) : QObject(parent) {}

IconName::~IconName() = default;

void IconName::attach(QWidget* mainWindow)
{
    if (window_ != nullptr)
        window_->removeEventFilter(this);
    window_ = mainWindow;
    if (window_ != nullptr)
        window_->installEventFilter(this);
    apply();
}

void IconName::setText(const QString& text)
{
    text_ = text;
    apply();
}

bool IconName::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
        writeToX11Window();
        // A change of window flags makes Qt replace the X window only after
        // the show event, under the same QWindow: written once more then.
        if (event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                this, [this] { writeToX11Window(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void IconName::apply()
{
    // Qt would write the name to the X server as well: once is enough. It is
    // told only where our own write cannot reach (no native window, no X11).
    if (!writeToX11Window() && window_ != nullptr)
        window_->setWindowIconText(text_);
}

bool IconName::writeToX11Window()
{
    // Qt writes only _NET_WM_ICON_NAME, and not again to a native window made
    // anew, so both names are written to the X server here.
    const std::optional<xcb_window_t> window = x11::nativeWindow(window_);
    if (!window.has_value())
        return false;
    xcb_connection_t* connection = x11::connection();
    const auto [netWmIconName, utf8String] =
        x11::atoms(connection, std::array<const char*, 2>{"_NET_WM_ICON_NAME", "UTF8_STRING"});
    const QByteArray utf8 = text_.toUtf8();
    if (netWmIconName != XCB_ATOM_NONE && utf8String != XCB_ATOM_NONE)
        setTextProperty(connection, *window, netWmIconName, utf8String, utf8);
    // WM_ICON_NAME is Latin-1 STRING where the text allows it, else UTF8_STRING.
    const bool latin1 = std::all_of(text_.begin(), text_.end(), [](QChar c) { return c.unicode() < 256; });
    if (latin1)
        setTextProperty(connection, *window, XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, text_.toLatin1());
    else if (utf8String != XCB_ATOM_NONE)
        setTextProperty(connection, *window, XCB_ATOM_WM_ICON_NAME, utf8String, utf8);
    // Qt does not flush on every turn of its loop: without this the name can
    // wait for the next repaint.
    xcb_flush(connection);
    return true;
}

} // namespace kachirin::desktop
