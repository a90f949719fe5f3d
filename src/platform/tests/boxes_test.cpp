#include "countdown/texts.h"
#include "platform/application.h"
#include "platform/message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <stdexcept>

using kachirin::platform::Application;

// The application title, as the program has it.
const QString kTitle = QString::fromUtf8(kachirin::countdown::kApplicationTitle);

namespace {

// Runs check on the modal message box as soon as one is up; check closes it.
void whenBoxOpens(QObject* context, std::function<void(QMessageBox*)> check)
{
    auto* poll = new QTimer(context);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, context, [poll, check = std::move(check)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        check(box);
        if (box->isVisible()) // a failed check must not leave the test waiting
            box->done(-1);
    });
    poll->start();
}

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

class BoxesTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxLooksRight();
    void errorBoxClosesWith_data();
    void errorBoxClosesWith();
    void failureBoxShowsTheFailure_data();
    void failureBoxShowsTheFailure();
    void failingTicksOpenOneBox();
};

void BoxesTest::errorBoxLooksRight()
{
    bool checked = false;
    whenBoxOpens(this, [&checked](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("ｴﾗｰ"));
        QCOMPARE(box->text(), QStringLiteral("「設定①」は必ず時間を設定して下さい。"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().front()->text(), QStringLiteral("OK"));
        QVERIFY(box->isModal());
        checked = true;
        box->close();
    });
    kachirin::platform::showErrorBox(QStringLiteral("ｴﾗｰ"),
                                     QStringLiteral("「設定①」は必ず時間を設定して下さい。"));
    QVERIFY(checked);
}

void BoxesTest::errorBoxClosesWith_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void BoxesTest::errorBoxClosesWith()
{
    QFETCH(int, key);
    bool pressed = false;
    bool closedByKey = false;
    whenBoxOpens(this, [&, key](QMessageBox* box) {
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, static_cast<Qt::Key>(key));
        pressed = true;
        closedByKey = !box->isVisible();
        if (!closedByKey)
            box->done(-1);
    });
    kachirin::platform::showErrorBox(QStringLiteral("ｴﾗｰ"), QStringLiteral("x"));
    QVERIFY(pressed);
    QVERIFY(closedByKey);
}

void BoxesTest::failureBoxShowsTheFailure_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("text");
    QTest::newRow("std::exception") << true << QStringLiteral("ﾀｲﾏｰを取得できません.");
    QTest::newRow("anything else") << false << QStringLiteral("不明なエラーです.");
}

void BoxesTest::failureBoxShowsTheFailure()
{
    QFETCH(bool, standard);
    QFETCH(QString, text);

    auto& app = *static_cast<Application*>(QCoreApplication::instance());
    app.title().setText(QStringLiteral("0:00:59① by ") + kTitle);
    Thrower thrower;
    thrower.fail = [standard] {
        if (standard)
            throw std::runtime_error("ﾀｲﾏｰを取得できません");
        throw 42;
    };
    bool shown = false;
    whenBoxOpens(this, [&shown, &text](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("0:00:59① by ") + kTitle);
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

void BoxesTest::failingTicksOpenOneBox()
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
    BoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "boxes_test.moc"
