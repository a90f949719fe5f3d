/*
 * Checks the tray pie in two halves: the number of steps left for a share of the run, from a table
 * of rows, and the drawn icon, by the alpha of chosen pixels. The picture is one solid colour, so
 * the alpha at a point tells by itself whether that part was drawn faint or in full.
 */
#include "desktop/tray_pie.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QtTest>
#include <optional>

using kachirin::desktop::kPieSteps;
using kachirin::desktop::pieIcon;
using kachirin::desktop::pieRemainingSteps;

// QTest's columns and QFETCH carry values as registered metatypes; the macro has to stand at
// global scope, before the first use.
Q_DECLARE_METATYPE(std::optional<double>)

// The tray picture: how far the pie has run, and what it shows.
class TrayPieTest : public QObject {
    Q_OBJECT

private slots:
    void remainingSteps_data();
    void remainingSteps();
    void pieShowsWhatIsLeft();
};

void TrayPieTest::remainingSteps_data()
{
    QTest::addColumn<std::optional<double>>("progress");
    QTest::addColumn<int>("remaining");
    constexpr int all = kPieSteps;
    // No progress at all is -1, kept apart from 0, which is a pie that has run out.
    QTest::newRow("stopped: the plain picture") << std::optional<double>() << -1;
    QTest::newRow("start: the full dial") << std::optional<double>(0.0) << all;
    // A step counts as left until it has run in full: after 0.9 of the first one all are still
    // there.
    QTest::newRow("within the first step") << std::optional<double>(0.9 / all) << all;
    QTest::newRow("one step run") << std::optional<double>(1.0 / all) << all - 1;
    QTest::newRow("half") << std::optional<double>(0.5) << all / 2;
    QTest::newRow("all but the end") << std::optional<double>(0.999) << 1;
    QTest::newRow("the end") << std::optional<double>(1.0) << 0;
    QTest::newRow("below 0 reads as 0") << std::optional<double>(-0.5) << all;
    QTest::newRow("beyond 1 reads as 1") << std::optional<double>(7.0) << 0;
}

void TrayPieTest::remainingSteps()
{
    QFETCH(std::optional<double>, progress);
    QFETCH(int, remaining);
    QCOMPARE(pieRemainingSteps(progress), remaining);
}

void TrayPieTest::pieShowsWhatIsLeft()
{
    QPixmap solid(48, 48);
    solid.fill(Qt::red);
    const QIcon plain(solid);
    const auto alphaAt = [](const QIcon& icon, int x, int y) {
        return icon.pixmap(QSize(48, 48)).toImage().pixelColor(x, y).alpha();
    };
    // Left of twelve o'clock is what runs last, right of it what ran first.
    const QIcon full = pieIcon(plain, kPieSteps);
    // The centre is 24,24, so 40,24 lies at three o'clock and 8,24 at nine.
    QCOMPARE(alphaAt(full, 40, 24), 255);
    QCOMPARE(alphaAt(full, 8, 24), 255);
    const QIcon half = pieIcon(plain, kPieSteps / 2);
    // The faint layer has an opacity of 0.3, which makes about 77 of 255, well under the 128 asked
    // for here.
    QVERIFY(alphaAt(half, 40, 24) < 128);
    QCOMPARE(alphaAt(half, 8, 24), 255);
    const QIcon empty = pieIcon(plain, 0);
    QVERIFY(alphaAt(empty, 8, 24) < 128);
    QVERIFY(alphaAt(empty, 8, 24) > 0); // the dial stays in sight, faint
    // Every size a tray asks for is drawn, not scaled from another.
    for (const int size : {16, 22, 24, 32, 48})
        QVERIFY(half.availableSizes().contains(QSize(size, size)));
}

// QPixmap needs a GUI application, so the guiless main would not do.
QTEST_MAIN(TrayPieTest)
#include "tray_pie_test.moc"
