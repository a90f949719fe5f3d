#include "accessibility/accessible_roles.h"
#include "accessibility/announcement.h"
#include "desktop/notice_placement.h"
#include "kachirin102m/tform2.h"
#include "widgets/fonts.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <utility>
#include <vector>

using kachirin::kachirin102m::TForm2;

class TForm2Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layout();
    void oneWindowForManyExpiries();
    void minimisedComesBack();
    void centredAtFirstShowingOnly();
    void escapeLeavesItOpen();
    void heldKeyDoesNotCloseIt_data();
    void heldKeyDoesNotCloseIt();
    void closeRequestHides_data();
    void closeRequestHides();
    void quitWhileOpen();
    void alertAtEachShowing();

private:
    // What each expiry does to the window.
    static void bringUp(TForm2& window);
};

void TForm2Test::initTestCase()
{
    kachirin::widgets::substituteDesignFonts();
}

void TForm2Test::bringUp(TForm2& window)
{
    kachirin::desktop::NoticePlacement::present(window);
}

void TForm2Test::layout()
{
    TForm2 window;
    QVERIFY(!window.isVisible());
    QVERIFY(qobject_cast<QDialog*>(&window) == nullptr);
    QCOMPARE(window.windowTitle(), QStringLiteral("Kachirin"));
    QCOMPARE(window.size(), QSize(153, 78));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.Label1->text(), QStringLiteral("時間になりました。"));
    QCOMPARE(window.Label1->pos(), QPoint(32, 16));
    QCOMPARE(window.Button1->text(), QStringLiteral("OK"));
    QCOMPARE(window.Button1->geometry(), QRect(32, 40, 89, 25));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint)));
    QVERIFY(!window.testAttribute(Qt::WA_QuitOnClose));
}

void TForm2Test::oneWindowForManyExpiries()
{
    const auto countWindows = [] {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::count_if(all.begin(), all.end(), [](QWidget* w) { return qobject_cast<TForm2*>(w); });
    };
    TForm2 window;
    for (int expiry = 0; expiry < 3; ++expiry) {
        bringUp(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.isVisible());
        QCOMPARE(countWindows(), 1);
    }
    window.Button1->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(countWindows(), 1);
}

void TForm2Test::minimisedComesBack()
{
    TForm2 window;
    bringUp(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());
    bringUp(window);
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void TForm2Test::centredAtFirstShowingOnly()
{
    TForm2 window;
    bringUp(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->geometry();
    QVERIFY(qAbs(window.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(window.frameGeometry().center().y() - screen.center().y()) <= 1);

    // Where the user left it, the next expiry shows it again.
    const QPoint moved(17, 23);
    window.move(moved);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    bringUp(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.pos(), moved);
}

void TForm2Test::escapeLeavesItOpen()
{
    TForm2 window;
    bringUp(window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), window.Button1);
    QTest::keyClick(window.Button1, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    // Enter presses the OK it has the focus on, as Space does.
    QTest::keyClick(window.Button1, Qt::Key_Return);
    QVERIFY(!window.isVisible());
}

void TForm2Test::heldKeyDoesNotCloseIt_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// A key that repeats into the notice as it comes up (held down, or stuck down
// in the X server by a key sent to a window that closed before its release)
// leaves it open; the user's next real press closes it.
void TForm2Test::heldKeyDoesNotCloseIt()
{
    QFETCH(int, key);
    TForm2 window;
    bringUp(window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The first press of a key held from before may come unmarked; the
    // repeats after it are marked.
    QKeyEvent first(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window.Button1, &first);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window.Button1, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window.Button1, &release);
    }
    QVERIFY(window.isVisible());
    QTest::keyClick(window.Button1, static_cast<Qt::Key>(key));
    QVERIFY(!window.isVisible());
}

void TForm2Test::closeRequestHides_data()
{
    QTest::addColumn<bool>("fromWindowSystem");
    QTest::newRow("from the window system") << true;
    QTest::newRow("from the program") << false;
}

void TForm2Test::closeRequestHides()
{
    QFETCH(bool, fromWindowSystem);
    QPointer<TForm2> window = new TForm2;
    bringUp(*window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QPoint place = window->pos();
    if (fromWindowSystem)
        window->windowHandle()->close();
    else
        window->close();
    QVERIFY(!window.isNull());
    QVERIFY(!window->isVisible());
    bringUp(*window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->pos(), place);
    delete window;
}

void TForm2Test::quitWhileOpen()
{
    TForm2 window;
    bringUp(window);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(2); });
    guard.start(5000);
    QTimer::singleShot(0, this, [] { QCoreApplication::quit(); });
    QCOMPARE(QApplication::exec(), 0);
}

namespace {

std::vector<std::pair<QObject*, QAccessible::Event>> accessibilityEvents;

void recordAccessibilityEvent(QAccessibleEvent* event)
{
    accessibilityEvents.emplace_back(event->object(), event->type());
}

} // namespace

void TForm2Test::alertAtEachShowing()
{
    // Qt's Linux bridge drops the Alert event (e2e.accessibility sees the
    // showing instead); other platforms' bridges announce it. The events are
    // taken here, in the process, where accessibility is on: with a live bus.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("accessibility stays off on the offscreen platform: run by tform2_accessibility_test");
    kachirin::accessibility::installAccessibility();
    TForm2 window;
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&window);
    QCOMPARE(alert->role(), QAccessible::AlertMessage);
    // Its text is its description too, which screen readers read first.
    QCOMPARE(alert->text(QAccessible::Description), window.Label1->text());
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordAccessibilityEvent);
    // Qt's bridge comes up once it has the bus address, from the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 30000);
    const auto count = [&window](QAccessible::Event type) {
        return std::count(accessibilityEvents.begin(), accessibilityEvents.end(),
                          std::pair{static_cast<QObject*>(&window), type});
    };
    // The program is the active one: the first showing takes the focus.
    QWidget mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    for (int expiry = 0; expiry < 3; ++expiry) {
        accessibilityEvents.clear();
        bringUp(window);
        QCOMPARE(count(QAccessible::ObjectShow), 1); // by Qt the first time, by the notice while it is up
        QCOMPARE(count(QAccessible::Alert), 1);
        // Up with the keyboard already, its words are told as a notification,
        // for a screen reader to read them; the keyboard stays on OK.
        auto* words = window.findChild<kachirin::accessibility::Announcement*>();
        QVERIFY(words != nullptr);
        QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(words);
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->text(QAccessible::Name), window.Label1->text());
        QCOMPARE(notification->parent()->object(), &window);
        const auto told = std::count(accessibilityEvents.begin(), accessibilityEvents.end(),
                                     std::pair{static_cast<QObject*>(words), QAccessible::ObjectShow});
        QCOMPARE(told, expiry == 0 ? 0 : 1);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.Button1->hasFocus());
        accessibilityEvents.clear();
    }
    accessibilityEvents.clear();
    window.Button1->click();
    QCOMPARE(count(QAccessible::Alert), 0);
    QAccessible::installUpdateHandler(previous);
}

QTEST_MAIN(TForm2Test)
#include "tform2_test.moc"
