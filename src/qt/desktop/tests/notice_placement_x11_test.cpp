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

private:
    void setCurrentDesktop(std::uint32_t desktop);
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

QTEST_MAIN(NoticePlacementX11Test)
#include "notice_placement_x11_test.moc"
