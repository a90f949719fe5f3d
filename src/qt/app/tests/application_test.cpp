#include "app/application.h"
#include "tests/support/application_title.h"
#include "tests/support/box_watcher.h"

#include <QMessageBox>
#include <QtTest>
#include <functional>
#include <stdexcept>

using kachirin::app::Application;
using kachirin::testing::applicationTitle;
using kachirin::testing::whenBoxOpens;

namespace {

int openMessageBoxes()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible())
            ++count;
    return count;
}

// An object whose handling of a user event throws what it is told to.
class Thrower : public QObject {
public:
    std::function<void()> fail;
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++handled;
        fail();
        return true;
    }
};

} // namespace

// A failure that escapes the handling of an event: caught around it and
// shown in the failure box, one box at a time.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void failureBoxShowsTheFailure_data();
    void failureBoxShowsTheFailure();
    void failingTicksOpenOneBox();
};

void ApplicationTest::failureBoxShowsTheFailure_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("text");
    QTest::newRow("std::exception") << true << QStringLiteral("ﾀｲﾏｰを取得できません.");
    QTest::newRow("anything else") << false << QStringLiteral("不明なエラーです.");
}

void ApplicationTest::failureBoxShowsTheFailure()
{
    QFETCH(bool, standard);
    QFETCH(QString, text);

    auto& app = *static_cast<Application*>(QCoreApplication::instance());
    app.presence().setTitle(QStringLiteral("0:00:59① by ") + applicationTitle());
    Thrower thrower;
    thrower.fail = [standard] {
        if (standard)
            throw std::runtime_error("ﾀｲﾏｰを取得できません");
        throw 42;
    };
    bool shown = false;
    whenBoxOpens(this, [&shown, &text](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("0:00:59① by ") + applicationTitle());
        QCOMPARE(box->text(), text);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        shown = true;
        box->close();
    });
    QEvent event(QEvent::User);
    QCOMPARE(QCoreApplication::sendEvent(&thrower, &event), false);
    QVERIFY(shown);
    QCOMPARE(thrower.handled, 1);
}

void ApplicationTest::failingTicksOpenOneBox()
{
    // The box runs the event loop, so other failing events keep coming while
    // it is open. (Qt does not deliver a timer's tick again while the handler
    // of its last tick waits in a box, so the second failure comes from a
    // second timer.)
    QTimer first;
    first.setSingleShot(true);
    connect(&first, &QTimer::timeout, this, [] { throw std::runtime_error("first"); });
    QTimer second;
    second.setInterval(20);
    int secondTicks = 0;
    connect(&second, &QTimer::timeout, this, [&secondTicks] {
        ++secondTicks;
        throw std::runtime_error("second");
    });
    int boxesWhileOpen = -1;
    int ticksWhileOpen = 0;
    QString shownText;
    whenBoxOpens(this, [&](QMessageBox* box) {
        shownText = box->text();
        second.start();
        QTest::qWait(300);
        second.stop();
        ticksWhileOpen = secondTicks;
        boxesWhileOpen = openMessageBoxes();
        box->close();
    });
    first.start(0);
    QTRY_VERIFY(boxesWhileOpen != -1);
    QCOMPARE(shownText, QStringLiteral("first."));
    QVERIFY(ticksWhileOpen > 2);
    QCOMPARE(boxesWhileOpen, 1);
    QCOMPARE(openMessageBoxes(), 0);

    // Once it is closed, the next failure is shown again.
    Thrower thrower;
    thrower.fail = [] { throw std::logic_error("again"); };
    bool shownAgain = false;
    whenBoxOpens(this, [&shownAgain](QMessageBox* box) {
        shownAgain = box->text() == QStringLiteral("again.");
        box->close();
    });
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    QVERIFY(shownAgain);
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
