#include "desktop/desktop_presence.h"
#include "desktop/session_bus.h"
#include "tests/support/application_title.h"

#include <QSystemTrayIcon>
#include <QtTest>

using kachirin::desktop::DesktopPresence;
using kachirin::testing::applicationTitle;

// Where the platform has no X11 (here: offscreen), the title is kept and
// handed to Qt, and the window's own title stays as it is.
class DesktopPresenceTest : public QObject {
    Q_OBJECT

private slots:
    void followsEveryChange();
    void outlivesItsWindow();
};

void DesktopPresenceTest::followsEveryChange()
{
    DesktopPresence title;
    QWidget window;
    window.setWindowTitle(applicationTitle());
    title.setTitle(applicationTitle());
    title.attach(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    title.setTitle(QStringLiteral("0:00:59① by ") + applicationTitle());
    QCOMPARE(title.title(), QStringLiteral("0:00:59① by ") + applicationTitle());
    QCOMPARE(window.windowIconText(), QStringLiteral("0:00:59① by ") + applicationTitle());
    QCOMPARE(window.windowTitle(), applicationTitle());
    QVERIFY(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
    QCOMPARE(title.findChildren<QSystemTrayIcon*>().size(), QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0);
}

void DesktopPresenceTest::outlivesItsWindow()
{
    DesktopPresence title;
    {
        QWidget window;
        title.attach(&window);
        window.show();
    }
    title.setTitle(QStringLiteral("after"));
    QCOMPARE(title.title(), QStringLiteral("after"));
}

int main(int argc, char** argv)
{
    // No bus of its own for the tray's look-up where the session has none.
    kachirin::desktop::SessionBus::preventAutolaunch();
    QApplication app(argc, argv);
    DesktopPresenceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_presence_test.moc"
