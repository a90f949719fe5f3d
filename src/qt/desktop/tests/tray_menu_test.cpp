/*
 * Calls a TrayMenu's D-Bus slots directly, with no bus in between, and checks what they return or
 * which entry's action has run. Each test builds its own Fixture, so no count carries over from
 * one to the next. A click runs its action from the event loop, so the tests of Event must let the
 * loop turn before their last check.
 */
#include "desktop/tray_menu.h"

#include <QSignalSpy>
#include <QtTest>

using kachirin::desktop::DBusMenuLayout;
using kachirin::desktop::TrayMenu;

class TrayMenuTest : public QObject {
    Q_OBJECT

private slots:
    void layoutToTheDepthAsked_data();
    void layoutToTheDepthAsked();
    void onlyThePropertiesAsked();
    void clickRunsTheEntryAfterTheReply();
    void otherEventsAndIdsDoNothing();
};

namespace {

// The actions count into this very object, so it has to stay where it was built; TrayMenu, which
// can't be copied or moved, sees to that. Ids follow the order of the entries: 1 is 表示, 2 is 終了.
struct Fixture {
    int shown = 0;
    int quit = 0;
    TrayMenu menu{
        {{QStringLiteral("表示"), [this] { ++shown; }}, {QStringLiteral("終了"), [this] { ++quit; }}},
        nullptr};
};

} // namespace

void TrayMenuTest::layoutToTheDepthAsked_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("children");
    // Only a depth of exactly 0 stops the descent, so -1 reaches both entries.
    QTest::newRow("all (-1)") << -1 << 2;
    QTest::newRow("the root only (0)") << 0 << 0;
    QTest::newRow("one level (1)") << 1 << 2;
}

void TrayMenuTest::layoutToTheDepthAsked()
{
    QFETCH(int, depth);
    QFETCH(int, children);
    Fixture f;
    DBusMenuLayout layout;
    f.menu.GetLayout(0, depth, {}, layout);
    QCOMPARE(layout.id, 0);
    QCOMPARE(layout.properties.value(QStringLiteral("children-display")).toString(),
             QStringLiteral("submenu"));
    QCOMPARE(layout.children.size(), children);
    if (children > 0) {
        QCOMPARE(layout.children[0].id, 1);
        QCOMPARE(layout.children[0].properties.value(QStringLiteral("label")).toString(),
                 QStringLiteral("表示"));
        QCOMPARE(layout.children[1].properties.value(QStringLiteral("label")).toString(),
                 QStringLiteral("終了"));
    }
    // An entry asked for alone has no children.
    f.menu.GetLayout(2, -1, {}, layout);
    QCOMPARE(layout.id, 2);
    QVERIFY(layout.children.isEmpty());
}

void TrayMenuTest::onlyThePropertiesAsked()
{
    Fixture f;
    const auto items = f.menu.GetGroupProperties({1, 2, 7}, {QStringLiteral("label")});
    QCOMPARE(items.size(), 2); // 7 is no entry
    QCOMPARE(items[0].properties.keys(), QStringList{QStringLiteral("label")});
    QCOMPARE(f.menu.GetProperty(1, QStringLiteral("enabled")).variant().toBool(), true);
}

void TrayMenuTest::clickRunsTheEntryAfterTheReply()
{
    Fixture f;
    f.menu.Event(2, QStringLiteral("clicked"), QDBusVariant(QString()), 0);
    QCOMPARE(f.quit, 0); // 終了 may end the program: not before the caller has its reply
    QTRY_COMPARE(f.quit, 1);
    QCOMPARE(f.shown, 0);
}

void TrayMenuTest::otherEventsAndIdsDoNothing()
{
    Fixture f;
    f.menu.Event(1, QStringLiteral("hovered"), QDBusVariant(QString()), 0);
    // The right event, but ids without an action: 0 is the root, 3 is one past the last of two
    // entries, and -1 is below the range.
    f.menu.Event(0, QStringLiteral("clicked"), QDBusVariant(QString()), 0);
    f.menu.Event(3, QStringLiteral("clicked"), QDBusVariant(QString()), 0);
    f.menu.Event(-1, QStringLiteral("clicked"), QDBusVariant(QString()), 0);
    // An action wrongly queued would run only now; without the wait the counts would be 0 in any
    // case.
    QTest::qWait(20);
    QCOMPARE(f.shown + f.quit, 0);
}

QTEST_GUILESS_MAIN(TrayMenuTest)
#include "tray_menu_test.moc"
