/*
 * Opens the real error box and inspects or closes it from a callback. showErrorBox() blocks until
 * the box is closed, so the callback has to be set up before the call, and flags carry its outcome
 * back to the test.
 */
#include "tests/support/box_watcher.h"
#include "widgets/error_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using kachirin::testing::whenBoxOpens;

// The error box: how it looks and which keys close it.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxLooksRight();
    void errorBoxClosesWith_data();
    void errorBoxClosesWith();
};

void ErrorBoxTest::errorBoxLooksRight()
{
    bool checked = false;
    whenBoxOpens(this, [&checked](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("ｴﾗｰ"));
        QCOMPARE(box->text(), QStringLiteral("「設定①」は必ず時間を設定して下さい。"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().front()->text(), QStringLiteral("OK"));
        QVERIFY(box->isModal());
        // A failed check returns from the callback alone, so the flag, still false, is what tells
        // the test.
        checked = true;
        box->close();
    });
    kachirin::widgets::showErrorBox(QStringLiteral("ｴﾗｰ"),
                                    QStringLiteral("「設定①」は必ず時間を設定して下さい。"));
    QVERIFY(checked);
}

void ErrorBoxTest::errorBoxClosesWith_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void ErrorBoxTest::errorBoxClosesWith()
{
    QFETCH(int, key);
    bool pressed = false;
    bool closedByKey = false;
    whenBoxOpens(this, [&, key](QMessageBox* box) {
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, static_cast<Qt::Key>(key));
        pressed = true;
        // keyClick() delivers the key before it returns, so the box is already hidden if the key
        // closed it.
        closedByKey = !box->isVisible();
        // Otherwise the box is ended here, or showErrorBox() would never return.
        if (!closedByKey)
            box->done(-1);
    });
    kachirin::widgets::showErrorBox(QStringLiteral("ｴﾗｰ"), QStringLiteral("x"));
    QVERIFY(pressed);
    QVERIFY(closedByKey);
}

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
