/*
 * Checks on a real X server what DesktopPresence writes to the native window and puts in the tray.
 * Each test builds its own DesktopPresence and window, drives them through Qt, and reads the
 * outcome back through server_, a connection apart from Qt's. Because the two connections are not
 * in step, properties just written are polled with QTRY_COMPARE. Tests that leave something on the
 * shared connection, such as an event mask or a selection owner, undo it at their end.
 */
#include "desktop/desktop_presence.h"
#include "desktop/session_bus.h"
#include "tests/support/application_title.h"
#include "tests/support/x_server.h"

#include <QPixmap>
#include <QSystemTrayIcon>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest>
#include <cstdlib>
#include <xcb/xcb.h>

using kachirin::desktop::DesktopPresence;
using kachirin::testing::applicationTitle;
using kachirin::testing::XServer;

namespace {

using Property = QPair<QByteArray, QByteArray>;

} // namespace

class DesktopPresenceX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void iconNameFollowsTheTitle();
    void newNativeWindowGetsTheTitle();
    void eachChangeIsWrittenOnce();
    void trayIconCarriesItsWords();

private:
    // One connection for all the tests, so events left in its queue would be seen by the next one.
    XServer server_;
};

// When a check fails here, QtTest runs none of the other tests, so they can take X11 and the
// connection for granted.
void DesktopPresenceX11Test::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(server_.ok());
}

void DesktopPresenceX11Test::iconNameFollowsTheTitle()
{
    DesktopPresence title;
    QWidget window;
    window.setWindowTitle(applicationTitle());
    title.attach(&window);
    title.setTitle(applicationTitle()); // before the native window exists
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read only now that the window is exposed: the id belongs to the native window that show()
    // made.
    const WId id = window.windowHandle()->winId();

    QTRY_COMPARE(server_.property(id, "_NET_WM_ICON_NAME"),
                 Property("UTF8_STRING", applicationTitle().toUtf8()));
    // The older property changes its type with the text: STRING for the plain title here,
    // UTF8_STRING below once the line holds ①, which Latin-1 lacks.
    QTRY_COMPARE(server_.property(id, "WM_ICON_NAME"), Property("STRING", applicationTitle().toUtf8()));

    const QString line = QStringLiteral("0:00:59① by ") + applicationTitle();
    title.setTitle(line);
    QTRY_COMPARE(server_.property(id, "_NET_WM_ICON_NAME"), Property("UTF8_STRING", line.toUtf8()));
    QTRY_COMPARE(server_.property(id, "WM_ICON_NAME"), Property("UTF8_STRING", line.toUtf8()));
    title.setTitle(QStringLiteral("0:00:58① by ") + applicationTitle());
    QTRY_COMPARE(server_.property(id, "_NET_WM_ICON_NAME").second,
                 (QStringLiteral("0:00:58① by ") + applicationTitle()).toUtf8());

    // The title bar keeps the window's own title.
    QCOMPARE(server_.property(id, "_NET_WM_NAME").second, QByteArray(applicationTitle().toUtf8()));
}

// The title is set once, before the first show, so the second native window can only have it if
// DesktopPresence writes it again by itself.
void DesktopPresenceX11Test::newNativeWindowGetsTheTitle()
{
    DesktopPresence title;
    QWidget window;
    title.attach(&window);
    title.setTitle(QStringLiteral("1:00:00② by ") + applicationTitle());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(server_.property(window.windowHandle()->winId(), "_NET_WM_ICON_NAME").second,
                 (QStringLiteral("1:00:00② by ") + applicationTitle()).toUtf8());

    // Changing the flags makes Qt build a new native window.
    window.setWindowFlags(window.windowFlags() | Qt::WindowStaysOnTopHint);
    // setWindowFlags() hides the window, so it has to be shown again. The id is then asked for
    // anew below, as the first one no longer names this window.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(server_.property(window.windowHandle()->winId(), "_NET_WM_ICON_NAME").second,
                 (QStringLiteral("1:00:00② by ") + applicationTitle()).toUtf8());
}

void DesktopPresenceX11Test::eachChangeIsWrittenOnce()
{
    DesktopPresence title;
    QWidget window;
    title.attach(&window);
    title.setTitle(QStringLiteral("0:00:05① by ") + applicationTitle());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    QTRY_COMPARE(server_.property(id, "_NET_WM_ICON_NAME").second,
                 (QStringLiteral("0:00:05① by ") + applicationTitle()).toUtf8());

    // Every write of the show done: what Qt still holds is sent and the server has it.
    QCoreApplication::processEvents();
    xcb_connection_t* qt = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    // The server takes one connection's requests in order, so the reply to this harmless query
    // shows that the writes before it are done. Without it a late write from the show could be
    // counted below.
    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));

    // Watch the window's properties from our own connection.
    xcb_connection_t* c = server_.connection();
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Event masks are kept for each client, so this leaves what Qt itself listens for on the
    // window as it was.
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t iconName = server_.atom("_NET_WM_ICON_NAME"); // a round trip: the mask is in place
    title.setTitle(QStringLiteral("0:00:04① by ") + applicationTitle());
    // This waits on the other property just to know the change is out; the writes counted are
    // those of _NET_WM_ICON_NAME.
    QTRY_COMPARE(server_.property(id, "WM_ICON_NAME").second,
                 (QStringLiteral("0:00:04① by ") + applicationTitle()).toUtf8());
    QTest::qWait(50);            // room for a second write, were there one
    server_.atom("UTF8_STRING"); // a round trip: every notice of the change has come in

    int writes = 0;
    // Polling does not wait: it returns null once the queue is empty. Each event is the caller's
    // to free.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        // The top bit of the type marks events sent by another client and is masked off. The atom
        // is compared because the change of WM_ICON_NAME sends a notice as well.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == iconName)
            ++writes;
        std::free(event);
    }
    QCOMPARE(writes, 1);
    const std::uint32_t none = 0;
    // Back to no events, so that later changes to this window do not fill the shared queue.
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &none);
    xcb_flush(c);
}

void DesktopPresenceX11Test::trayIconCarriesItsWords()
{
    // Stand in for a desktop's tray: own the tray selection of screen 0.
    xcb_connection_t* c = server_.connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t owner = xcb_generate_id(c);
    // The window is never mapped; it is there because a selection needs a window as its owner.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c, owner, server_.atom("_NET_SYSTEM_TRAY_S0"), XCB_CURRENT_TIME);
    xcb_flush(c);
    QTRY_VERIFY(QSystemTrayIcon::isSystemTrayAvailable());

    DesktopPresence title;
    QWidget window;
    title.attach(&window);
    const QString words = QStringLiteral("設定③ 残り 1分未満 (12:34:56 終了予定)");
    title.setTitle(QStringLiteral("0:00:10③ by ") + applicationTitle());
    // Words and title come before the picture on purpose: the tray icon made later must take up
    // the words already set.
    title.setToolTip(words);
    // No picture yet: no tray icon until the program's picture is set.
    QCOMPARE(title.findChildren<QSystemTrayIcon*>().size(), 0);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    // The next lines look for the tray icon without waiting, so it has to be made within this
    // call.
    QApplication::setWindowIcon(QIcon(picture));
    const auto trays = title.findChildren<QSystemTrayIcon*>();
    QCOMPARE(trays.size(), 1);
    QCOMPARE(trays.front()->toolTip(), words);
    // Equal cache keys mean the very same icon, not just one that looks alike.
    QCOMPARE(trays.front()->icon().cacheKey(), QApplication::windowIcon().cacheKey());
    // The title line goes to the task bar alone.
    title.setTitle(QStringLiteral("0:00:09③ by ") + applicationTitle());
    QCOMPARE(trays.front()->toolTip(), words);
    title.setToolTip(QStringLiteral("停止中 残り 0時間 00分 09秒"));
    QCOMPARE(trays.front()->toolTip(), QStringLiteral("停止中 残り 0時間 00分 09秒"));
    xcb_destroy_window(c, owner);
    xcb_flush(c);
}

int main(int argc, char** argv)
{
    // No bus of its own for the tray's look-up where the session has none.
    kachirin::desktop::SessionBus::preventAutolaunch();
    // Made before the test object, so Qt is connected to the display before XServer is built.
    QApplication app(argc, argv);
    DesktopPresenceX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_presence_x11_test.moc"
