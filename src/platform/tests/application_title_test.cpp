#include "countdown/texts.h"
#include "platform/application.h"

#include <QSystemTrayIcon>
#include <QtTest>

using kachirin::platform::Application;
using kachirin::platform::ApplicationTitle;

// The application title, as the program has it.
const QString kTitle = QString::fromUtf8(kachirin::countdown::kApplicationTitle);

// Where the platform has no X11 (here: offscreen), the title is kept and
// handed to Qt, and the window's own title stays as it is.
class ApplicationTitleTest : public QObject {
    Q_OBJECT

private slots:
    void followsEveryChange();
    void outlivesItsWindow();
};

void ApplicationTitleTest::followsEveryChange()
{
    auto& title = static_cast<Application*>(QCoreApplication::instance())->title();
    QWidget window;
    window.setWindowTitle(kTitle);
    title.setText(kTitle);
    title.attach(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    title.setText(QStringLiteral("0:00:59① by ") + kTitle);
    QCOMPARE(title.text(), QStringLiteral("0:00:59① by ") + kTitle);
    QCOMPARE(window.windowIconText(), QStringLiteral("0:00:59① by ") + kTitle);
    QCOMPARE(window.windowTitle(), kTitle);
    QVERIFY(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName());
    QCOMPARE(title.findChildren<QSystemTrayIcon*>().size(), QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0);
}

void ApplicationTitleTest::outlivesItsWindow()
{
    ApplicationTitle title;
    {
        QWidget window;
        title.attach(&window);
        window.show();
    }
    title.setText(QStringLiteral("after"));
    QCOMPARE(title.text(), QStringLiteral("after"));
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    ApplicationTitleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_title_test.moc"
