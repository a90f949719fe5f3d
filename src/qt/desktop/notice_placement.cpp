#include "notice_placement.h"

#include "attention.h"
#include "x11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace kachirin::desktop {

namespace {

enum Atom : std::size_t {
    NetWmState,
    NetWmStateAbove,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmDesktop,
    NetCurrentDesktop,
    MotifWmHints,
    NetRestackWindow,
    AtomCount
};

constexpr std::array<const char*, AtomCount> kAtomNames{
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_DESKTOP",
    "_NET_CURRENT_DESKTOP",
    "_MOTIF_WM_HINTS",
    "_NET_RESTACK_WINDOW",
};

using Atoms = std::array<xcb_atom_t, AtomCount>;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); } // xcb hands out malloc()ed replies
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The X side of a widget's window, once its native window exists.
struct X11Window {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_window_t window = XCB_WINDOW_NONE;
    Atoms atoms{};
};

std::optional<X11Window> x11WindowOf(const QWidget& widget)
{
    const std::optional<xcb_window_t> window = x11::nativeWindow(&widget);
    if (!window.has_value())
        return std::nullopt;
    xcb_connection_t* connection = x11::connection();
    const xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screen.rem == 0)
        return std::nullopt;
    return X11Window{connection, screen.data->root, *window, x11::atoms(connection, kAtomNames)};
}

std::optional<std::uint32_t> currentDesktop(const X11Window& x)
{
    const auto cookie =
        xcb_get_property(x.connection, 0, x.root, x.atoms[NetCurrentDesktop], XCB_ATOM_CARDINAL, 0, 1);
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(x.connection, cookie, nullptr));
    if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

// A request to the window manager about a window it manages (EWMH client message).
void tellWindowManager(const X11Window& x, xcb_atom_t type, std::array<std::uint32_t, 5> data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = x.window;
    message.type = type;
    for (std::size_t i = 0; i < data.size(); ++i)
        message.data.data32[i] = data[i];
    xcb_send_event(x.connection, 0, x.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
}

constexpr std::uint32_t kSourceApplication = 1;
// Requests on the user's behalf, as pagers and task bars make them.
constexpr std::uint32_t kSourceTool = 2;
constexpr std::uint32_t kStateAdd = 1;

// mutter 50 on Wayland leaves a window that it takes on, or that is
// mapped, with skip-taskbar set undrawn: the surface of its frame keeps the
// size the frame was made at. GNOME has no task bar; the state would only
// keep the notice out of the window switcher and the overview, where it is
// then listed instead of not seen.
bool skipTaskbarLeavesUndrawn(const X11Window& x)
{
    if (!x11::onXWayland(x.connection))
        return false;
    const std::string name = x11::windowManagerName(x.connection, x.root);
    return name.find("GNOME Shell") != std::string::npos || name.find("Mutter") != std::string::npos;
}

// Written to the withdrawn window just before it is mapped: the window
// manager reads these when it takes the window on.
void prepareForMapping(const X11Window& x)
{
    const Atoms& a = x.atoms;
    // The window type stays Qt's normal one: mutter lists a dialog that is
    // no transient in the task bar whatever its state asks, and being a
    // transient would minimise the notice along with the main window.

    // Motif hints: moving only, a title bar and a border; no minimise,
    // maximise, resize or close box. Flags: functions | decorations.
    constexpr std::uint32_t kFunctionMove = 1U << 2;
    constexpr std::uint32_t kDecorBorder = 1U << 1;
    constexpr std::uint32_t kDecorTitle = 1U << 3;
    const std::array<std::uint32_t, 5> motif{(1U << 0) | (1U << 1), kFunctionMove, kDecorBorder | kDecorTitle,
                                             0, 0};
    xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, x.window, a[MotifWmHints], a[MotifWmHints], 32,
                        motif.size(), motif.data());

    // Qt writes its own states (above) when it maps the window and keeps
    // those it finds there, so ours are added to what stands.
    const auto cookie = xcb_get_property(x.connection, 0, x.window, a[NetWmState], XCB_ATOM_ATOM, 0, 32);
    const auto desktopCookie =
        xcb_get_property(x.connection, 0, x.root, a[NetCurrentDesktop], XCB_ATOM_CARDINAL, 0, 1);
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(x.connection, cookie, nullptr));
    const xcb_atom_t skipTaskbar =
        skipTaskbarLeavesUndrawn(x) ? xcb_atom_t{XCB_ATOM_NONE} : a[NetWmStateSkipTaskbar];
    std::array<xcb_atom_t, 2> wanted{skipTaskbar, a[NetWmStateSkipPager]};
    std::array<xcb_atom_t, 2> missing{};
    std::uint32_t count = 0;
    const auto* standing = reply != nullptr && reply->format == 32
                               ? static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()))
                               : nullptr;
    const int standingCount = standing != nullptr ? xcb_get_property_value_length(reply.get()) / 4 : 0;
    for (const xcb_atom_t state : wanted)
        if (state != XCB_ATOM_NONE &&
            std::find(standing, standing + standingCount, state) == standing + standingCount)
            missing[count++] = state;
    if (count > 0)
        xcb_change_property(x.connection, XCB_PROP_MODE_APPEND, x.window, a[NetWmState], XCB_ATOM_ATOM, 32,
                            count, missing.data());

    // Mapped anew on the workspace the user is on, whatever a window
    // manager kept from an earlier mapping.
    const ReplyPtr<xcb_get_property_reply_t> desktop(
        xcb_get_property_reply(x.connection, desktopCookie, nullptr));
    if (desktop != nullptr && desktop->format == 32 && xcb_get_property_value_length(desktop.get()) >= 4)
        xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, x.window, a[NetWmDesktop], XCB_ATOM_CARDINAL,
                            32, 1, xcb_get_property_value(desktop.get()));
}

// Where the window's client area stands on the X server, in Qt's
// coordinates (the server's pixels over the window's scale).
std::optional<QPoint> placeOnServer(const QWidget& widget, const X11Window& x)
{
    const auto cookie = xcb_translate_coordinates(x.connection, x.window, x.root, 0, 0);
    const ReplyPtr<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(x.connection, cookie, nullptr));
    const QWindow* native = widget.windowHandle();
    if (reply == nullptr || native == nullptr)
        return std::nullopt;
    const qreal scale = native->devicePixelRatio();
    return QPoint(qRound(reply->dst_x / scale), qRound(reply->dst_y / scale));
}

// Mapped, in a frame that is mapped too: on the screen.
bool viewable(const X11Window& x)
{
    const auto cookie = xcb_get_window_attributes(x.connection, x.window);
    const ReplyPtr<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(x.connection, cookie, nullptr));
    return reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Puts the unmapped window at place (Qt's coordinates) on the server, once no
// window manager's frame holds it any more.
void moveOnServer(const QWidget& widget, const X11Window& x, QPoint place)
{
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, x.window), nullptr));
    if (tree == nullptr || tree->parent != x.root)
        return;
    const qreal scale = widget.windowHandle() != nullptr ? widget.windowHandle()->devicePixelRatio() : 1.0;
    const std::array<std::uint32_t, 2> values{static_cast<std::uint32_t>(qRound(place.x() * scale)),
                                              static_cast<std::uint32_t>(qRound(place.y() * scale))};
    xcb_configure_window(x.connection, x.window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values.data());
}

// For a window already mapped: to this workspace, out of the task bar and
// above, then out of the minimised state.
void bringBack(const X11Window& x)
{
    const Atoms& a = x.atoms;
    if (const auto desktop = currentDesktop(x))
        tellWindowManager(x, a[NetWmDesktop], {*desktop, kSourceApplication, 0, 0, 0});
    const xcb_atom_t skipTaskbar =
        skipTaskbarLeavesUndrawn(x) ? xcb_atom_t{XCB_ATOM_NONE} : a[NetWmStateSkipTaskbar];
    tellWindowManager(x, a[NetWmState], {kStateAdd, a[NetWmStateAbove], skipTaskbar, kSourceApplication, 0});
    tellWindowManager(x, a[NetWmState],
                      {kStateAdd, a[NetWmStateSkipPager], XCB_ATOM_NONE, kSourceApplication, 0});
    // ICCCM: a client takes its window from iconic back to normal by mapping
    // it; for a window on the screen this changes nothing.
    xcb_map_window(x.connection, x.window);
}

// Above every other window, for a program the user is not in: a plain raise
// from such a program is taken by some (KWin) as a raise within the program
// only, under the window the user works in, as they do for focus.
void raiseOnUsersBehalf(const X11Window& x)
{
    constexpr std::uint32_t kAbove = 0; // XCB_STACK_MODE_ABOVE
    tellWindowManager(x, x.atoms[NetRestackWindow], {kSourceTool, XCB_WINDOW_NONE, kAbove, 0, 0});
}

} // namespace

NoticePlacement::NoticePlacement(QWidget& window) : QObject(&window)
{
    window.installEventFilter(this);
}

NoticePlacement::~NoticePlacement() = default;

bool NoticePlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parent())
        return QObject::eventFilter(watched, event);
    auto* window = static_cast<QWidget*>(watched);
    // A spontaneous hide or show is the window manager's doing (a window it
    // takes on is minimised and restored on the way, mutter's while it puts
    // the window in a new frame at 0,0), not a showing of the program's: the
    // place then is no place the user saw it at.
    if (event->spontaneous())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Hide) {
        // Hidden without keepPlace(): Qt's idea of the place is all there is.
        if (!kept_)
            shownAt_ = window->geometry().topLeft();
        kept_ = false;
    } else if (event->type() == QEvent::Show) {
        // The show event comes after the native window is made and before it is mapped.
        if (shownAt_.has_value() && window->geometry().topLeft() != *shownAt_)
            window->setGeometry(QRect(*shownAt_, window->size()));
        if (const auto x = x11WindowOf(*window)) {
            // Qt moves the window only when its own idea of the place differs;
            // the server's may differ too (a window manager that let go of it
            // moved it), and it is mapped where the server has it.
            if (shownAt_.has_value() && placeOnServer(*window, *x) != shownAt_)
                moveOnServer(*window, *x, *shownAt_);
            prepareForMapping(*x);
        }
    }
    return QObject::eventFilter(watched, event);
}

void NoticePlacement::keepPlace()
{
    const auto& window = static_cast<const QWidget&>(*parent());
    if (!window.isVisible())
        return;
    kept_ = true;
    const auto x = x11WindowOf(window);
    if (!x.has_value()) {
        shownAt_ = window.geometry().topLeft();
        return;
    }
    // Not yet on the screen (a window manager still taking it on): the place
    // it was last seen at stands.
    if (!viewable(*x)) {
        if (!shownAt_.has_value())
            shownAt_ = window.geometry().topLeft();
        return;
    }
    if (const auto place = placeOnServer(window, *x))
        shownAt_ = place;
}

void NoticePlacement::present(QWidget& window, QWidget* mainWindow)
{
    // The keyboard stays where the user works: a program in the background
    // does not take it from the one in the foreground. The notice comes up
    // above without the focus, and the main window asks for attention.
    const bool programActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    const bool wasOpen = window.isVisible();
    // Qt's own idea of the state is put right too, so that it does not
    // minimise the window again on its next change of state.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    // Mapped with a user time of 0, which window managers take as "do not
    // focus". Qt's xcb plugin reads this from the native window's property;
    // the widget attribute does not reach it in every Qt.
    window.setAttribute(Qt::WA_ShowWithoutActivating, !programActive);
    window.winId();
    if (QWindow* native = window.windowHandle())
        native->setProperty("_q_showWithoutActivating", !programActive);
    window.show();
    if (wasOpen)
        if (const auto x = x11WindowOf(window))
            bringBack(*x);
    window.raise();
    // The alarm the user set is to be seen whatever they are working in.
    if (!programActive)
        if (const auto x = x11WindowOf(window))
            raiseOnUsersBehalf(*x);
    if (programActive)
        window.activateWindow();
    else if (mainWindow != nullptr)
        Attention::request(*mainWindow);
    if (const auto x = x11WindowOf(window))
        xcb_flush(x->connection);
}

} // namespace kachirin::desktop
