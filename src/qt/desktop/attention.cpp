/*
 * Marks a window as wanting the user and takes the mark back once the application becomes active.
 * The static request finds or makes the window's Attention child and, unless the application is
 * active already, has setUrgent raise the mark; the state-change connection lowers it. On X11 the
 * mark is a flag in the window's WM_HINTS property, elsewhere a QApplication::alert.
 */
#include "attention.h"

#include "x11.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace kachirin::desktop {

namespace {

// ICCCM WM_HINTS: nine CARD32s, the first the flags.
constexpr std::uint32_t kUrgencyHint = 1U << 8;
constexpr int kWmHintsLength = 9;

// Sets or clears the urgency flag, keeping what Qt wrote into the hints.
void setUrgencyHint(xcb_connection_t* connection, xcb_window_t window, bool urgent)
{
    const auto cookie =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kWmHintsLength);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    std::array<std::uint32_t, kWmHintsLength> hints{};
    if (reply != nullptr && reply->format == 32) {
        // The value length is in bytes: 36 give all 9 words, and a shorter property leaves the
        // remaining hints zero.
        const int length = std::min(xcb_get_property_value_length(reply.get()) / 4, kWmHintsLength);
        const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        std::copy(value, value + length, hints.begin());
    }
    // Flags of 3 become 259 when urgent and 3 again when cleared, so the other hints survive.
    const std::uint32_t flags = urgent ? (hints[0] | kUrgencyHint) : (hints[0] & ~kUrgencyHint);
    if (flags == hints[0] && reply != nullptr && reply->format == 32)
        return;
    hints[0] = flags;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        kWmHintsLength, hints.data());
    // xcb buffers requests; without the flush the change could wait until something else is sent.
    xcb_flush(connection);
}

} // namespace

Attention::Attention(QWidget& window) : QObject(&window), window_(&window)
{
    setObjectName(QStringLiteral("kachirin-attention"));
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && requested_)
            setUrgent(false);
    });
}

Attention::~Attention() = default;

void Attention::request(QWidget& window)
{
    // Direct children only, so that the Attention of a nested widget is not taken for this
    // window's.
    auto* attention =
        window.findChild<Attention*>(QStringLiteral("kachirin-attention"), Qt::FindDirectChildrenOnly);
    if (attention == nullptr)
        attention = new Attention(window);
    // While the application is active, no change to active would follow to take the request back.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        attention->setUrgent(true);
}

bool Attention::requested() const
{
    return requested_;
}

void Attention::setUrgent(bool urgent)
{
    requested_ = urgent;
    if (window_ == nullptr)
        return;
    if (xcb_connection_t* connection = x11::connection()) {
        if (const auto native = x11::nativeWindow(window_.data()))
            setUrgencyHint(connection, *native, urgent);
        return;
    }
    // Elsewhere Qt's own request, which the platform takes back itself.
    if (urgent)
        QApplication::alert(window_.data(), 0);
}

} // namespace kachirin::desktop
