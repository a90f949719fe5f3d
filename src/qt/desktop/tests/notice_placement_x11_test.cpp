#include "desktop/notice_placement.h"
#include "tests/support/x_server.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

using kachirin::desktop::NoticePlacement;
using kachirin::testing::XServer;

// What the notice asks of the window manager before it is mapped, read off
// a real X server with no window manager (which would change the states).
class NoticePlacementX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void askedForBeforeEachMapping();
    void backWhereLastSeen_data();
    void backWhereLastSeen();

private:
    void setCurrentDesktop(std::uint32_t desktop);
    [[nodiscard]] QPoint placeOnScreen(WId window) const;
    void moveOnScreen(WId window, QPoint to) const;
    void reportPlace(WId window, QPoint at, QSize size) const;
    void setWmState(WId window, std::uint32_t state) const;
    [[nodiscard]] bool hasState(WId window, const char* state) const;

    XServer server_;
};

void NoticePlacementX11Test::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(server_.ok());
}

void NoticePlacementX11Test::setCurrentDesktop(std::uint32_t desktop)
{
    xcb_change_property(server_.connection(), XCB_PROP_MODE_REPLACE, server_.root(),
                        server_.atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &desktop);
    // A round trip: the change has reached the server before Qt reads it.
    std::free(
        xcb_get_input_focus_reply(server_.connection(), xcb_get_input_focus(server_.connection()), nullptr));
}

bool NoticePlacementX11Test::hasState(WId window, const char* state) const
{
    const std::vector<std::uint32_t> states = server_.items(window, "_NET_WM_STATE");
    return std::find(states.begin(), states.end(), server_.atom(state)) != states.end();
}

void NoticePlacementX11Test::askedForBeforeEachMapping()
{
    QWidget notice;
    notice.setWindowFlag(Qt::WindowStaysOnTopHint);
    new NoticePlacement(notice);

    // Each mapping comes on the workspace the user is on then.
    for (const std::uint32_t desktop : {2U, 0U}) {
        setCurrentDesktop(desktop);
        NoticePlacement::present(notice);
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        const WId id = notice.windowHandle()->winId();
        QVERIFY2(hasState(id, "_NET_WM_STATE_SKIP_TASKBAR"), "the notice would get a task button");
        QVERIFY(hasState(id, "_NET_WM_STATE_SKIP_PAGER"));
        QVERIFY(hasState(id, "_NET_WM_STATE_ABOVE"));
        QCOMPARE(server_.items(id, "_NET_WM_DESKTOP"), std::vector<std::uint32_t>{desktop});
        // Moving only, with a title bar and a border: no minimise, maximise,
        // resize or close box.
        const std::vector<std::uint32_t> motif{3, 1U << 2, (1U << 1) | (1U << 3), 0, 0};
        QCOMPARE(server_.items(id, "_MOTIF_WM_HINTS"), motif);
        // Our states come once, however often it is mapped.
        const std::vector<std::uint32_t> states = server_.items(id, "_NET_WM_STATE");
        QCOMPARE(std::count(states.begin(), states.end(), server_.atom("_NET_WM_STATE_SKIP_TASKBAR")), 1);
        notice.hide();
        QTRY_VERIFY(!notice.isVisible());
    }
}

QPoint NoticePlacementX11Test::placeOnScreen(WId window) const
{
    xcb_connection_t* c = server_.connection();
    auto* reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, static_cast<xcb_window_t>(window), server_.root(), 0, 0), nullptr);
    const QPoint place = reply != nullptr ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
    std::free(reply);
    return place;
}

// As a window manager or the user's drag moves it: on the server alone.
void NoticePlacementX11Test::moveOnScreen(WId window, QPoint to) const
{
    const std::array<std::uint32_t, 2> values{static_cast<std::uint32_t>(to.x()),
                                              static_cast<std::uint32_t>(to.y())};
    xcb_configure_window(server_.connection(), static_cast<xcb_window_t>(window),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values.data());
    server_.atom("WM_NAME"); // a round trip
}

// A window manager's synthetic configure notice, which the client takes as
// it reads: one sent before the window found its place tells of a place it
// no longer has.
void NoticePlacementX11Test::reportPlace(WId window, QPoint at, QSize size) const
{
    xcb_configure_notify_event_t notify{};
    notify.response_type = XCB_CONFIGURE_NOTIFY;
    notify.event = static_cast<xcb_window_t>(window);
    notify.window = static_cast<xcb_window_t>(window);
    notify.x = static_cast<std::int16_t>(at.x());
    notify.y = static_cast<std::int16_t>(at.y());
    notify.width = static_cast<std::uint16_t>(size.width());
    notify.height = static_cast<std::uint16_t>(size.height());
    xcb_send_event(server_.connection(), 0, static_cast<xcb_window_t>(window),
                   XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notify));
    server_.atom("WM_NAME"); // a round trip
}

// As a window manager sets it: 1 normal, 3 iconic (minimised).
void NoticePlacementX11Test::setWmState(WId window, std::uint32_t state) const
{
    const std::array<std::uint32_t, 2> value{state, XCB_WINDOW_NONE};
    const xcb_atom_t wmState = server_.atom("WM_STATE");
    xcb_change_property(server_.connection(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                        wmState, wmState, 32, value.size(), value.data());
    server_.atom("WM_NAME"); // a round trip
}

enum class BeforeHiding {
    Nothing,
    MovedUnheard,   // moved on the server, hidden before the program heard of it
    MovedHeard,     // moved, and the program told of it by the server
    StaleReport,    // a report of a place it has left
    MovedThenStale, // moved, then an old report of where it was
    Reframed,       // minimised and restored by the window manager while a report of 0,0 stood
    LetGoOf,        // left in place, and once hidden moved where its frame was, unheard
};
Q_DECLARE_METATYPE(BeforeHiding)

void NoticePlacementX11Test::backWhereLastSeen_data()
{
    QTest::addColumn<BeforeHiding>("before");
    QTest::addColumn<QPoint>("movedTo");
    QTest::addColumn<QPoint>("reported");
    QTest::newRow("left in place") << BeforeHiding::Nothing << QPoint() << QPoint();
    QTest::newRow("moved, hidden at once") << BeforeHiding::MovedUnheard << QPoint(420, 260) << QPoint();
    QTest::newRow("moved") << BeforeHiding::MovedHeard << QPoint(40, 500) << QPoint();
    QTest::newRow("stale report of 0,0") << BeforeHiding::StaleReport << QPoint() << QPoint(0, 0);
    QTest::newRow("moved, then the old place reported")
        << BeforeHiding::MovedThenStale << QPoint(600, 90) << QPoint(300, 200);
    QTest::newRow("re-framed") << BeforeHiding::Reframed << QPoint() << QPoint(0, 0);
    QTest::newRow("let go of") << BeforeHiding::LetGoOf << QPoint(300, 163) << QPoint();
}

// Each showing puts the notice where it was on the screen when it was
// hidden, whatever the program had last been told of its place.
void NoticePlacementX11Test::backWhereLastSeen()
{
    QFETCH(BeforeHiding, before);
    QFETCH(QPoint, movedTo);
    QFETCH(QPoint, reported);
    QWidget notice;
    notice.setWindowFlag(Qt::WindowStaysOnTopHint);
    notice.setFixedSize(153, 78);
    notice.move(300, 200);
    auto* placement = new NoticePlacement(notice);
    NoticePlacement::present(notice);
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    const WId id = notice.windowHandle()->winId();
    QCOMPARE(placeOnScreen(id), QPoint(300, 200));

    QPoint seen(300, 200);
    if (before != BeforeHiding::Nothing && before != BeforeHiding::StaleReport &&
        before != BeforeHiding::Reframed && before != BeforeHiding::LetGoOf) {
        moveOnScreen(id, movedTo);
        seen = movedTo;
        if (before != BeforeHiding::MovedUnheard)
            QTRY_COMPARE(notice.pos(), movedTo);
    }
    if (before == BeforeHiding::StaleReport || before == BeforeHiding::MovedThenStale ||
        before == BeforeHiding::Reframed) {
        reportPlace(id, reported, notice.size());
        QTRY_COMPARE(notice.pos(), reported);
    }
    if (before == BeforeHiding::Reframed) {
        // As mutter does while it puts a window it takes on into a new frame.
        setWmState(id, 3);
        QTRY_VERIFY(notice.isMinimized());
        setWmState(id, 1);
        QTRY_VERIFY(!notice.isMinimized());
        QCOMPARE(placeOnScreen(id), seen);
    }
    QCOMPARE(placeOnScreen(id), seen);
    placement->keepPlace();
    notice.hide();
    QTRY_VERIFY(!notice.windowHandle()->isExposed());
    if (before == BeforeHiding::LetGoOf)
        moveOnScreen(id, movedTo);

    for (int showing = 2; showing <= 3; ++showing) {
        NoticePlacement::present(notice);
        QVERIFY(QTest::qWaitForWindowExposed(&notice));
        QCOMPARE(placeOnScreen(id), seen);
        // What the window manager is asked for at mapping.
        const std::vector<std::uint32_t> hints = server_.items(id, "WM_NORMAL_HINTS");
        QVERIFY(hints.size() >= 3);
        QCOMPARE(QPoint(static_cast<int>(hints[1]), static_cast<int>(hints[2])), seen);
        QTRY_COMPARE(notice.pos(), seen);
        placement->keepPlace();
        notice.hide();
        QTRY_VERIFY(!notice.windowHandle()->isExposed());
    }
}

QTEST_MAIN(NoticePlacementX11Test)
#include "notice_placement_x11_test.moc"
