/*
 * Drives the real main window with synthetic keys, mouse clicks and direct calls, and checks its
 * layout, focus, timer, messages and accessible names. Each test gets a new presence and a new
 * form built on it, and both are destroyed afterwards. showAndActivate() gives the window the
 * focus that key tests need, typeInto() leaves a field's text as typed with the focus still in it,
 * and focusName() tells where the focus ended. The countdown runs partly on the real one-second
 * timer and partly through handlers called directly, which saves the waiting.
 */
#include "accessibility/accessible_roles.h"
#include "countdown/rules.h"
#include "countdown/texts.h"
#include "desktop/desktop_presence.h"
#include "kachirin102/tform1.h"
#include "kachirin102m/tform2.h"
#include "tests/support/application_title.h"
#include "tests/support/box_watcher.h"
#include "tests/support/files.h"
#include "widgets/fonts.h"
#include "widgets/spin_edit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using kachirin::kachirin102::TForm1;
using kachirin::kachirin102m::TForm2;
using kachirin::widgets::TSpinEdit;

using kachirin::testing::applicationTitle;
using kachirin::testing::whenBoxOpens;

// Qt Test runs the private slots in the order declared here: initTestCase() once, then init() and
// cleanup() around each test function, or around each row where a _data partner supplies rows. A
// new test has to be declared among them to run.
class TForm1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startValues();
    void geometry_data();
    void geometry();
    void displayBoxes();
    void tabOrder_data();
    void tabOrder();
    void accessKeyReadsFieldAsTyped();
    void mouseClickReadsFieldCorrected();
    void accessKeys_data();
    void accessKeys();
    void hiddenButtonsTakeNoAccessKey();
    void repeatAccessKeyLeavesField();
    void selectorClearsOneFlag();
    void timerSwitch();
    void countdownThroughWindow();
    void trayWordsFollowTheCountdown();
    void setOneMessage();
    void failingStartShowsFailureBox();
    void accessibleNames();
    void buttonsReadWithoutAccessKey_data();
    void buttonsReadWithoutAccessKey();
    void displayIsOneStatusBar();
    void hiddenButtonIsNoDefault();
    void closingMainWindowEndsLoop();

private:
    void showAndActivate();
    // The control that has the focus, a field standing for its inner editor.
    [[nodiscard]] QString focusName() const;
    void typeInto(TSpinEdit* field, const QString& text);

    // Declared before form_, which is built from it, so that the members' own destruction would
    // also take the window down first.
    std::unique_ptr<kachirin::desktop::DesktopPresence> presence_;
    std::unique_ptr<TForm1> form_;
};

void TForm1Test::initTestCase()
{
    // Done once, before init() builds the first form, so that every form of the run is built with
    // the same fonts.
    kachirin::widgets::substituteDesignFonts();
}

void TForm1Test::init()
{
    presence_ = std::make_unique<kachirin::desktop::DesktopPresence>();
    // The title is set before the form is built, so it is already there when the form's
    // constructor runs.
    presence_->setTitle(applicationTitle());
    form_ = std::make_unique<TForm1>(*presence_);
}

// Qt Test calls this after a failed test too, so no form is left over for the next one. The form
// goes before the presence it was built on.
void TForm1Test::cleanup()
{
    form_.reset();
    presence_.reset();
}

void TForm1Test::showAndActivate()
{
    form_->show();
    form_->activateWindow();
    // QApplication::focusWidget() gives null until a window of the program is active, and the key
    // tests send their keys to that widget.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

QString TForm1Test::focusName() const
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return QStringLiteral("(none)");
    // Inside SpinEdit2 the focus is on the inner editor, whose parent gives "SpinEdit2". The cast
    // gives null for any other parent and for none, so other controls fall through to their own
    // name.
    if (auto* field = qobject_cast<TSpinEdit*>(focus->parentWidget()))
        return field->objectName();
    return focus->objectName();
}

// Selecting everything first makes the keys replace the old text, so typing "75" over "0" leaves
// "75" and not "075" or "750". The closing comparison shows that text beyond the field's range is
// still uncorrected while the focus stays there.
void TForm1Test::typeInto(TSpinEdit* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    field->editor()->selectAll();
    QTest::keyClicks(field->editor(), text);
    QCOMPARE(field->text(), text);
}

void TForm1Test::startValues()
{
    showAndActivate();
    QCOMPARE(form_->windowTitle(), applicationTitle());
    QCOMPARE(form_->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(form_->font().pixelSize(), 12);
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    for (auto* field : form_->findChildren<TSpinEdit*>())
        QCOMPARE(field->text(), QStringLiteral("0"));
    // The loop above would also pass with no fields at all; the count rules that out.
    QCOMPARE(form_->findChildren<TSpinEdit*>().size(), 9);
    // The fields run in threes, hours, minutes and seconds for each preset: 1 is the hours of
    // preset 1, 5 the minutes of preset 2 and 9 the seconds of preset 3.
    QCOMPARE(form_->SpinEdit1->maxValue(), 999);
    QCOMPARE(form_->SpinEdit5->maxValue(), 59);
    QCOMPARE(form_->SpinEdit9->minValue(), 0);
    QVERIFY(form_->RadioButton1->isChecked());
    QVERIFY(!form_->RadioButton2->isChecked() && !form_->RadioButton3->isChecked());
    QVERIFY(!form_->CheckBox1->isChecked());
    QCOMPARE(form_->Label5->text(), QStringLiteral("0"));
    QCOMPARE(form_->Label6->text(), QStringLiteral("00"));
    QCOMPARE(form_->Label7->text(), QStringLiteral("00"));
    QVERIFY(form_->Button1->isVisible() && form_->Button3->isVisible() && form_->Button4->isVisible());
    QVERIFY(!form_->Button2->isVisible());
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(form_->Timer1->interval(), 1000);
    QCOMPARE(form_->Timer1->timerType(), Qt::PreciseTimer);
    QCOMPARE(focusName(), QStringLiteral("CheckBox1"));

    // Centred on the screen at the first showing.
    const QRect screen = form_->screen()->geometry();
    // QRect::center() rounds to whole pixels, so a difference of one either way still counts as
    // centred.
    QVERIFY(qAbs(form_->frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(form_->frameGeometry().center().y() - screen.center().y()) <= 1);
}

// Each rectangle is x, y, width and height as QWidget::geometry() gives them, counted from the
// control's parent. Label5's y of 13 is therefore measured inside its parent, not from the top of
// the window.
void TForm1Test::geometry_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(8, 0, 321, 97);
    QTest::newRow("RadioButton2") << "RadioButton2" << QRect(8, 42, 57, 17);
    QTest::newRow("SpinEdit1") << "SpinEdit1" << QRect(72, 16, 49, 21);
    QTest::newRow("SpinEdit9") << "SpinEdit9" << QRect(240, 64, 49, 21);
    QTest::newRow("CheckBox1") << "CheckBox1" << QRect(20, 112, 89, 17);
    QTest::newRow("Button1") << "Button1" << QRect(112, 108, 64, 25);
    // Button2 covers x 144 to 271 and so overlaps Button1 (112 to 175) and Button4 (256 to 319).
    // That works because STOP and the other buttons are shown in turn.
    QTest::newRow("Button2 twice as wide") << "Button2" << QRect(144, 108, 128, 25);
    QTest::newRow("Button4") << "Button4" << QRect(256, 108, 64, 25);
    QTest::newRow("Panel1") << "Panel1" << QRect(12, 144, 313, 61);
    QTest::newRow("Label5") << "Label5" << QRect(40, 13, 57, 36);
    QTest::newRow("Label7") << "Label7" << QRect(224, 13, 57, 36);
}

void TForm1Test::geometry()
{
    QFETCH(QString, control);
    QFETCH(QRect, expected);
    auto* widget = form_->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), expected);
    // The unit labels sit where they were drawn, and every control fits the client area.
    QCOMPARE(form_->Label13->pos(), QPoint(296, 44));
    QCOMPARE(form_->Label10->pos(), QPoint(288, 37));
    // Only direct children are asked, because their geometry is in the form's own coordinates; a
    // deeper control's rectangle would be compared with the wrong origin.
    for (auto* child : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(form_->rect().contains(child->geometry()), qPrintable(child->objectName()));
}

void TForm1Test::displayBoxes()
{
    for (QLabel* box : {form_->Label5, form_->Label6, form_->Label7}) {
        QCOMPARE(box->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(box->font().pixelSize(), 32);
        QVERIFY(box->font().bold());
        QCOMPARE(box->palette().color(box->backgroundRole()), QColor(Qt::black));
        QCOMPARE(box->palette().color(box->foregroundRole()), QColor(Qt::white));
        // A plain child label does not paint its palette's background by itself, so without this
        // flag the black checked above would not be seen.
        QVERIFY(box->autoFillBackground());
        QCOMPARE(box->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    }
    // The boxes keep their size for any text written into them.
    form_->setDisplayText(kachirin::countdown::DisplayItem::Hours, "1000");
    // Showing the window lets pending layout work happen, so the size compared below is the one a
    // user would see.
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QCOMPARE(form_->Label5->size(), QSize(57, 36));
    QCOMPARE(form_->Label5->text(), QStringLiteral("1000"));
}

void TForm1Test::tabOrder_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QStringList>("expected");
    // The chain as the test scripts and harness.py count their Tab presses
    // by it: from the REPEAT box round to it again.
    QStringList chain;
    for (const QByteArray& line :
         kachirin::testing::readFile(QStringLiteral(KACHIRIN_TAB_ORDER)).split('\n')) {
        // Blank lines and lines starting with "#" are skipped; on the others the first word, up to
        // a space, is the control's object name.
        if (!line.isEmpty() && !line.startsWith('#'))
            chain << QString::fromUtf8(line.split(' ').constFirst());
    }
    // The first row below moves the first entry to the end, which is right only if that entry is
    // the REPEAT box.
    QVERIFY2(chain.size() > 1 && chain.constFirst() == QStringLiteral("CheckBox1"),
             "tests/harness/tab_order.txt lists no chain from the REPEAT box");
    // The walk starts on the REPEAT box and notes where each Tab lands, so the chain is turned by
    // one: a list A, B, C is expected as B, C, A.
    QTest::newRow("stopped, as tests/harness/tab_order.txt lists it")
        << false << 1 << chain.mid(1) + chain.mid(0, 1);
    const QStringList fields{"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4", "SpinEdit5",
                             "SpinEdit6", "SpinEdit7", "SpinEdit8", "SpinEdit9", "CheckBox1"};
    // While running, STOP stands in the chain in place of START, RESET and CLEAR, which are
    // hidden. Of the selectors only the checked one is a Tab stop.
    QTest::newRow("running") << true << 1 << QStringList{"Button2", "GroupBox1", "RadioButton1"} + fields;
    QTest::newRow("stopped, preset 3 checked")
        << false << 3 << QStringList{"Button1", "Button3", "Button4", "GroupBox1", "RadioButton3"} + fields;
}

void TForm1Test::tabOrder()
{
    QFETCH(bool, running);
    QFETCH(int, preset);
    QFETCH(QStringList, expected);
    showAndActivate();
    form_->setSelectorFlag(preset, true);
    if (running) {
        // Switches the controls without going through START, which would refuse presets that are
        // all zero, as setOneMessage() shows.
        kachirin::countdown::switchToRunning(*form_);
        form_->Timer1->stop(); // no tick in between
    }
    form_->CheckBox1->setFocus(Qt::TabFocusReason);

    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The focus widget is asked for anew at each step, since every Tab moves it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusName();
    }
    QCOMPARE(visited, expected);

    // Shift+Tab walks the same chain backwards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The forward walk ended on the REPEAT box, so one step back is the last field.
    QCOMPARE(focusName(), QStringLiteral("SpinEdit9"));
    kachirin::countdown::switchToStopped(*form_);
}

void TForm1Test::accessKeyReadsFieldAsTyped()
{
    showAndActivate();
    typeInto(form_->SpinEdit2, QStringLiteral("75"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);

    // START ran at once, on the uncorrected text, and the focus stayed in the field.
    QVERIFY(form_->Timer1->isActive());
    // 75 is beyond the 59 that the field is corrected to, so seeing it in the display proves that
    // START read the text before any correction.
    QCOMPARE(form_->Label6->text(), QStringLiteral("75"));
    QCOMPARE(form_->SpinEdit2->text(), QStringLiteral("75"));
    QCOMPARE(focusName(), QStringLiteral("SpinEdit2"));
    // Qt's own mnemonic would click and take the focus about 100 ms later.
    QTest::qWait(250);
    QCOMPARE(focusName(), QStringLiteral("SpinEdit2"));
    QVERIFY(form_->Timer1->isActive());
    QVERIFY(form_->Button2->isVisible());
    form_->Button2Click();
}

// The counterpart of accessKeyReadsFieldAsTyped(): the same 75 is typed, but the mouse press takes
// the focus out of the field, which corrects the text to 59 before the click handler reads it.
void TForm1Test::mouseClickReadsFieldCorrected()
{
    showAndActivate();
    typeInto(form_->SpinEdit2, QStringLiteral("75"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->SpinEdit2->text(), QStringLiteral("59"));
    QCOMPARE(form_->Label6->text(), QStringLiteral("59"));
    QVERIFY(form_->Timer1->isActive());
    form_->Button2Click();
}

void TForm1Test::accessKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // S starts a stopped countdown and stops a running one, so each row gives the state before and
    // after. A row where both are the same, such as S typed in a field, expects the key to do
    // nothing to the countdown.
    QTest::addColumn<bool>("expectRunning");
    const int alt = Qt::AltModifier;
    const int none = Qt::NoModifier;
    QTest::newRow("S alone on the REPEAT box starts")
        << "CheckBox1" << false << int(Qt::Key_S) << none << true;
    QTest::newRow("S alone on the group box starts")
        << "GroupBox1" << false << int(Qt::Key_S) << none << true;
    // AccessKeys drops Shift and the keypad flag before it judges the modifiers, so a shifted
    // letter counts as a bare one.
    QTest::newRow("shifted S alone starts")
        << "CheckBox1" << false << int(Qt::Key_S) << int(Qt::ShiftModifier) << true;
    QTest::newRow("S alone in a field is typing") << "SpinEdit1" << false << int(Qt::Key_S) << none << false;
    QTest::newRow("Alt+S in a field starts") << "SpinEdit1" << false << int(Qt::Key_S) << alt << true;
    QTest::newRow("Alt+S on a selector starts") << "RadioButton1" << false << int(Qt::Key_S) << alt << true;
    QTest::newRow("S alone while running stops") << "CheckBox1" << true << int(Qt::Key_S) << none << false;
    QTest::newRow("Alt+S in a field while running stops")
        << "SpinEdit4" << true << int(Qt::Key_S) << alt << false;
    // Control is left over after that and is neither Alt nor nothing, so the key has no target.
    QTest::newRow("Ctrl+S is no access key")
        << "CheckBox1" << false << int(Qt::Key_S) << int(Qt::ControlModifier) << false;
}

void TForm1Test::accessKeys()
{
    QFETCH(QString, focus);
    QFETCH(bool, running);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, expectRunning);
    showAndActivate();
    // START needs a time in preset 1; with zero there the key would raise the error box instead of
    // starting.
    form_->SpinEdit3->setValue(5);
    // Started by a direct call, so that the key sent below is the only one that the result can
    // come from.
    if (running)
        form_->Button1Click();
    QCOMPARE(form_->Timer1->isActive(), running);
    auto* target = form_->findChild<QWidget*>(focus);
    QVERIFY(target != nullptr);
    target->setFocus(Qt::TabFocusReason);
    const QString textBefore = form_->SpinEdit1->text();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form_->Timer1->isActive(), expectRunning);
    QCOMPARE(form_->Button2->isVisible(), expectRunning);
    // An S that starts or stops leaves the focus where it was, although it clicks a button.
    QCOMPARE(focusName(), focus);
    // In the typing row this shows that the field did not take the letter; in the Alt rows, that
    // the key never reached the field as text.
    QCOMPARE(form_->SpinEdit1->text(), textBefore);
    form_->Timer1->stop();
}

void TForm1Test::hiddenButtonsTakeNoAccessKey()
{
    showAndActivate();
    form_->SpinEdit3->setValue(30);
    form_->Button1Click();
    // 12 is what neither RESET (30) nor CLEAR (00) would leave, so either of them running by
    // mistake would show in the display.
    form_->setDisplayText(kachirin::countdown::DisplayItem::Seconds, "12");
    // Both places are tried because the focus decides how AccessKeys judges a key: in a preset
    // field only Alt reaches the buttons.
    for (QWidget* focus :
         {static_cast<QWidget*>(form_->CheckBox1), static_cast<QWidget*>(form_->SpinEdit3)}) {
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        // Long enough for a delayed click by Qt's own mnemonic to show up, while two rounds of 150
        // ms stay well short of the one-second tick that would overwrite the 12.
        QTest::qWait(150);
        QCOMPARE(form_->Label7->text(), QStringLiteral("12"));
        QCOMPARE(form_->SpinEdit3->text(), QStringLiteral("30"));
        QVERIFY(form_->Timer1->isActive());
    }

    // Once stopped, the same keys reach RESET and CLEAR.
    form_->Button2Click();
    form_->CheckBox1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QCOMPARE(form_->Label7->text(), QStringLiteral("30"));
    // No Alt is needed here, since the focus is on the REPEAT box and not in a preset field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C);
    QCOMPARE(form_->Label7->text(), QStringLiteral("00"));
    QCOMPARE(form_->SpinEdit3->text(), QStringLiteral("0"));
    QCOMPARE(focusName(), QStringLiteral("CheckBox1"));
}

void TForm1Test::repeatAccessKeyLeavesField()
{
    showAndActivate();
    typeInto(form_->SpinEdit5, QStringLiteral("75"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    // REPEAT is the one access key that moves the focus: AccessKeys puts it on the box before
    // toggling. Leaving the field corrects its 75 to the maximum of 59, unlike Alt+S, which reads
    // the text as typed.
    QCOMPARE(focusName(), QStringLiteral("CheckBox1"));
    QCOMPARE(form_->SpinEdit5->text(), QStringLiteral("59"));
    QVERIFY(form_->CheckBox1->isChecked());
    // Alone on the box the letter switches it back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
    QVERIFY(!form_->CheckBox1->isChecked());
    // A late second toggle from Qt's mnemonic would check the box again, so the state is read once
    // more after that delay has passed.
    QTest::qWait(150);
    QVERIFY(!form_->CheckBox1->isChecked());
}

void TForm1Test::selectorClearsOneFlag()
{
    form_->setSelectorFlag(2, true);
    QVERIFY(!form_->selectorFlag(1) && form_->selectorFlag(2) && !form_->selectorFlag(3));
    // Tab stops only at the checked selector, so the focus policy has to move along with the flag.
    QVERIFY(form_->RadioButton2->focusPolicy() & Qt::TabFocus);
    QVERIFY(!(form_->RadioButton1->focusPolicy() & Qt::TabFocus));

    form_->setSelectorFlag(2, false);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so an empty selection
    // is reached only with the exclusivity lifted for a moment. The check on autoExclusive() below
    // makes sure it is put back.
    QVERIFY(!form_->selectorFlag(1) && !form_->selectorFlag(2) && !form_->selectorFlag(3));
    QVERIFY(!(form_->RadioButton2->focusPolicy() & Qt::TabFocus));
    QVERIFY(form_->RadioButton2->autoExclusive());

    form_->setSelectorFlag(3, true);
    QVERIFY(!form_->selectorFlag(1) && !form_->selectorFlag(2) && form_->selectorFlag(3));
    form_->setSelectorFlag(1, true);
    // With exclusivity back, setting one flag clears the other without a separate call.
    QVERIFY(form_->selectorFlag(1) && !form_->selectorFlag(3));
    // Clearing a flag that is not set changes nothing.
    form_->setSelectorFlag(2, false);
    QVERIFY(form_->selectorFlag(1));
}

void TForm1Test::timerSwitch()
{
    form_->setTimerOn(true);
    QVERIFY(form_->timerOn());
    QTest::qWait(400);
    const int remaining = form_->Timer1->remainingTime();
    // 400 ms into a period of 1000 leaves about 600, and the limit of 800 allows for timing slack.
    QVERIFY2(remaining < 800, qPrintable(QString::number(remaining)));
    // On when on: the period under way goes on.
    form_->setTimerOn(true);
    // A restart would put the remaining time back near 1000, above the value noted before.
    QVERIFY(form_->Timer1->remainingTime() <= remaining);
    form_->setTimerOn(false);
    QVERIFY(!form_->timerOn());
    form_->setTimerOn(false);
    QVERIFY(!form_->timerOn());
    form_->setTimerOn(true);
    // Switching off and on again, in contrast, begins a whole new period.
    QVERIFY(form_->Timer1->remainingTime() > 900);
    form_->setTimerOn(false);

    // A timer the system does not give is a failure of the handler that asked for it.
    form_->Timer1->setInterval(-1);
    // The warning Qt logs for the interval of -1 has to be announced before the call that causes
    // it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("negative"));
    // The failure comes out as an exception, which is what lets the calling handler end at that
    // point; the switch must still read as off afterwards.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form_->setTimerOn(true));
    QVERIFY(!form_->timerOn());
}

void TForm1Test::countdownThroughWindow()
{
    TForm2 timeUp;
    form_->setTimeUpWindow(&timeUp);
    showAndActivate();
    // Two seconds give one tick that only counts down and a second one that expires.
    form_->SpinEdit3->setValue(2);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->Label7->text(), QStringLiteral("02"));
    QVERIFY(form_->Timer1->isActive());

    // The real timer gives the first tick; the title line follows it.
    QTRY_COMPARE_WITH_TIMEOUT(form_->Label7->text(), QStringLiteral("01"), 2000);
    // The running title line goes to the presence, while the window's own title stays the plain
    // application title.
    QCOMPARE(presence_->title(), QString::fromStdString(kachirin::countdown::titleLine(*form_, 1)));
    QCOMPARE(form_->windowTitle(), applicationTitle());
    QVERIFY(!timeUp.isVisible());

    // The expiry: the notice comes up and, with presets 2 and 3 empty, the countdown stops.
    form_->Timer1Timer();
    // The tick handler was called directly instead of waiting another second, taking the display
    // from 01 to 00.
    QVERIFY(timeUp.isVisible());
    QVERIFY(!form_->Timer1->isActive());
    QVERIFY(form_->Button1->isVisible() && !form_->Button2->isVisible());
    QCOMPARE(form_->Label7->text(), QStringLiteral("00"));
    QVERIFY(form_->RadioButton1->isChecked());
    timeUp.Button1->click();
    QVERIFY(!timeUp.isVisible());
}

void TForm1Test::trayWordsFollowTheCountdown()
{
    QCOMPARE(presence_->toolTip(), QStringLiteral("停止中 残り 0時間 00分 00秒"));
    // START insists on a time in preset 1 even when preset 2 is the one selected. Preset 2 holds 1
    // minute 1 second, which is the 61 seconds added to the clock below.
    form_->SpinEdit3->setValue(5);
    form_->SpinEdit5->setValue(1);
    form_->SpinEdit6->setValue(1);
    form_->RadioButton2->setChecked(true);
    form_->Button1Click();
    const QDateTime end = QDateTime::currentDateTime().addSecs(61);
    // "設定② 残り 2分 (12:34:56 終了予定)", "明日 " before the time past midnight.
    const QRegularExpression words(
        QStringLiteral("^設定② 残り (.*) \\((明日 )?(\\d+:\\d\\d:\\d\\d) 終了予定\\)$"));
    const QRegularExpressionMatch atStart = words.match(presence_->toolTip());
    QVERIFY2(atStart.hasMatch(), qPrintable(presence_->toolTip()));
    // Whole minutes are rounded up, so 61 seconds left read as 2 minutes.
    QCOMPARE(atStart.captured(1), QStringLiteral("2分"));
    const QTime shown = QTime::fromString(atStart.captured(3), QStringLiteral("H:mm:ss"));
    // The two clock readings may fall on either side of a second. If that second is midnight,
    // 23:59:59 and 0:00:00 are 86399 seconds apart as times of day, hence the second condition.
    QVERIFY2(qAbs(shown.secsTo(end.time())) <= 1 || qAbs(shown.secsTo(end.time())) >= 86399,
             qPrintable(atStart.captured(3) + QStringLiteral(" for ") + end.toString()));
    // An optional group that took no part in the match has length 0, so the word for tomorrow must
    // be there exactly when the end falls on another date.
    QCOMPARE(atStart.capturedLength(2) > 0, end.date() != QDate::currentDate());

    // The real timer's ticks: the minute mark, then the last minute; the end
    // stays as it was.
    const QString endText = atStart.captured(2) + atStart.captured(3);
    // The first tick leaves 60 seconds, shown as 00 in the seconds box and as 1 minute in the
    // tray; the second leaves 59, which reads as less than a minute.
    const std::pair<QString, QString> ticks[] = {{QStringLiteral("00"), QStringLiteral("1分")},
                                                 {QStringLiteral("59"), QStringLiteral("1分未満")}};
    for (const auto& [seconds, left] : ticks) {
        QTRY_COMPARE_WITH_TIMEOUT(form_->Label7->text(), seconds, 2000);
        const QRegularExpressionMatch ticked = words.match(presence_->toolTip());
        QVERIFY2(ticked.hasMatch(), qPrintable(presence_->toolTip()));
        QCOMPARE(ticked.captured(1), left);
        // The end must keep the time worked out at the start; working it out anew at each tick
        // could shift it by a second.
        QCOMPARE(ticked.captured(2) + ticked.captured(3), endText);
    }
    form_->Button2Click();
    // Stopped, the words give the remaining time to the second and no end time.
    QCOMPARE(presence_->toolTip(), QStringLiteral("停止中 残り 0時間 00分 59秒"));
}

void TForm1Test::setOneMessage()
{
    showAndActivate();
    QString boxTitle;
    QString boxText;
    // The watcher is set before the key that raises the box. It copies what it needs and closes
    // the box, so the comparisons below work on the copies.
    whenBoxOpens(this, [&](QMessageBox* box) {
        boxTitle = box->windowTitle();
        boxText = box->text();
        box->close();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(boxTitle, QStringLiteral("ｴﾗｰ"));
    QCOMPARE(boxText, QStringLiteral("「設定①」は必ず時間を設定して下さい。"));
    QVERIFY(!form_->Timer1->isActive());
    QVERIFY(form_->Button1->isVisible());
}

void TForm1Test::failingStartShowsFailureBox()
{
    // The handler catches its own failure: under a plain QApplication an
    // exception leaving the click would end this test.
    showAndActivate();
    // A title unlike the plain application title shows that the box takes the one in force when
    // the failure comes.
    presence_->setTitle(QStringLiteral("0:00:59① by ") + applicationTitle());
    form_->SpinEdit3->setValue(5);
    // The same way of making the timer fail as in timerSwitch(), this time through a real click on
    // START.
    form_->Timer1->setInterval(-1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("negative"));
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qsizetype buttons = 0;
        int open = 0;
    } seen;
    whenBoxOpens(this, [&seen](QMessageBox* box) {
        // The last 0 resets the count of open boxes, and the loop then counts every visible
        // message box, this one included; 1 therefore means no second box.
        seen = {box->windowTitle(), box->text(), box->icon(), box->buttons().size(), 0};
        for (QWidget* widget : QApplication::topLevelWidgets())
            seen.open += qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
        box->close();
    });
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(seen.title, QStringLiteral("0:00:59① by ") + applicationTitle());
    QCOMPARE(seen.text, QStringLiteral("ﾀｲﾏｰを取得できません."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.open, 1);
    // START ended where the timer failed: the timer is off and the buttons were not switched.
    QVERIFY(!form_->Timer1->isActive());
    QVERIFY(form_->Button1->isVisible() && !form_->Button2->isVisible());
    // The preset was already in the display when the timer failed, so START writes the display
    // before it asks for the timer and switches the buttons last.
    QCOMPARE(form_->Label7->text(), QStringLiteral("05"));
}

void TForm1Test::accessibleNames()
{
    QCOMPARE(form_->SpinEdit1->accessibleName(), QStringLiteral("設定① 時間"));
    // The inner editor is what holds the focus, so it needs the name as well as the field around
    // it.
    QCOMPARE(form_->SpinEdit5->editor()->accessibleName(), QStringLiteral("設定② 分"));
    QCOMPARE(form_->SpinEdit9->accessibleName(), QStringLiteral("設定③ 秒"));
    QCOMPARE(form_->Panel1->accessibleName(), QStringLiteral("残り 0時間 00分 00秒"));
    // The values are hours, minutes and seconds. Minutes and seconds are padded to two digits, so
    // 4 is read as "04", while the hours stay as they are.
    kachirin::countdown::writeDisplay(*form_, {0, 4, 59});
    QCOMPARE(form_->Panel1->accessibleName(), QStringLiteral("残り 0時間 04分 59秒"));
    QCOMPARE(form_->GroupBox1->accessibleName(), QStringLiteral("設定①～③"));
}

void TForm1Test::buttonsReadWithoutAccessKey_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyBinding");
    QTest::addColumn<bool>("running");
    QTest::newRow("START") << "Button1"
                           << "START"
                           << "Alt+S" << false;
    // STOP is read in the running state, where it is the button shown.
    QTest::newRow("STOP") << "Button2"
                          << "STOP"
                          << "Alt+S" << true;
    QTest::newRow("RESET") << "Button3"
                           << "RESET"
                           << "Alt+R" << false;
    QTest::newRow("CLEAR") << "Button4"
                           << "CLEAR"
                           << "Alt+C" << false;
    QTest::newRow("REPEAT") << "CheckBox1"
                            << "REPEAT"
                            << "Alt+P" << false;
}

void TForm1Test::buttonsReadWithoutAccessKey()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, keyBinding);
    QFETCH(bool, running);
    // Installed before the first query for the widget, because Qt keeps the accessible interface
    // it has once made for an object.
    kachirin::accessibility::installAccessibility();
    if (running) {
        typeInto(form_->SpinEdit3, QStringLiteral("30"));
        form_->Button1Click();
    }
    auto* widget = form_->findChild<QAbstractButton*>(button);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // The caption on the screen keeps its underlined letter.
    QVERIFY(widget->text().contains(QLatin1Char('&')));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions != nullptr && !actions->actionNames().isEmpty());
    // Qt gives key bindings per action name, so the first action is asked; the check above keeps
    // constFirst() off an empty list.
    QCOMPARE(actions->keyBindingsForAction(actions->actionNames().constFirst()), QStringList{keyBinding});
}

void TForm1Test::displayIsOneStatusBar()
{
    kachirin::accessibility::installAccessibility();
    showAndActivate();
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(form_->Panel1);
    QCOMPARE(display->role(), QAccessible::StatusBar);
    // No children are offered, so a screen reader meets the display as one item and not as several
    // separate labels.
    QCOMPARE(display->childCount(), 0);
    QCOMPARE(display->text(QAccessible::Name), QStringLiteral("残り 0時間 00分 00秒"));
    kachirin::countdown::writeDisplay(*form_, {1, 2, 3});
    // The interface obtained before the change is asked again, so the name has to follow the
    // display and not be fixed when the interface is made.
    QCOMPARE(display->text(QAccessible::Name), QStringLiteral("残り 1時間 02分 03秒"));
    // A child of the window, found where a screen reader looks for it.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    // indexOfChild() gives -1 for a stranger. The parent is checked as well, since both directions
    // of the tree have to agree.
    QVERIFY(window->indexOfChild(display) >= 0);
    QCOMPARE(display->parent()->object(), form_.get());
    // Its labels are read only through it.
    for (QLabel* label : {form_->Label5, form_->Label8, form_->Label11})
        QVERIFY(label->accessibleName().isEmpty());
}

void TForm1Test::hiddenButtonIsNoDefault()
{
    kachirin::accessibility::installAccessibility();
    showAndActivate();
    const auto isDefault = [](QWidget* button) {
        return QAccessible::queryAccessibleInterface(button)->state().defaultButton != 0;
    };
    typeInto(form_->SpinEdit3, QStringLiteral("30"));
    // Each button was the focus once, Enter's default while it was.
    for (QPushButton* button : {form_->Button1, form_->Button3, form_->Button4}) {
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(isDefault(button));
    }
    // The focus leaves the buttons before START hides them, and Alt+S then works from the field
    // without moving it back.
    form_->SpinEdit3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form_->SpinEdit3->editor(), Qt::Key_S, Qt::AltModifier);
    QVERIFY(form_->Timer1->isActive());
    for (QPushButton* button : {form_->Button1, form_->Button3, form_->Button4}) {
        QVERIFY(button->isHidden());
        // A button that had been the default must lose that state when hidden, not keep it from
        // the time it had the focus.
        QVERIFY2(!isDefault(button), qPrintable(button->objectName()));
        // What a screen reader recorded while it had the focus is passed over:
        // a default button is only announced while it can be pressed.
        QVERIFY(QAccessible::queryAccessibleInterface(button)->state().disabled);
    }
    QVERIFY(QAccessible::queryAccessibleInterface(form_->Button2)->state().disabled == 0);
    // STOP, shown, becomes the default once it has the focus.
    form_->Button2->setFocus(Qt::TabFocusReason);
    QVERIFY(isDefault(form_->Button2));
}

void TForm1Test::closingMainWindowEndsLoop()
{
    // Wired as the program wires them: the time-up window open does not hold the program.
    TForm2 timeUp;
    form_->setTimeUpWindow(&timeUp);
    form_->show();
    form_->showTimeUpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&timeUp));
    QTimer guard;
    // If closing the window does not end the loop, the guard ends it after five seconds with code
    // 2, so the test fails instead of hanging.
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, this, [] { QCoreApplication::exit(2); });
    guard.start(5000);
    // The zero delay puts the close inside the running loop; closed before exec(), the window
    // would have no loop to end.
    QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
    // 0 is the code of an ordinary quit, which tells it from the guard's 2.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!form_->isVisible());
}

QTEST_MAIN(TForm1Test)
#include "tform1_test.moc"
