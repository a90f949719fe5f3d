/*
 * Drives TSpinEdit with key, mouse and focus events and checks the text it is left with. Keys go
 * mostly to the inner editor, whose event filter hands them to the field's key filter; the last
 * test sends them to the field itself. Tests of stepping, focus and leaving use a shown window and
 * wait until it is active, since focus moves only then. The expected texts pin down three separate
 * rules: what may be typed, how a step rewrites the text, and what leaving the field corrects.
 */
#include "tests/support/box_watcher.h"
#include "widgets/error_box.h"
#include "widgets/spin_edit.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using kachirin::testing::whenBoxOpens;
using kachirin::widgets::TSpinEdit;

namespace {

using kachirin::window::PresetFieldRules;

// A window with a minutes field, an hours field and a button, shown and active.
struct Window {
    // Declared first because the members below take it as their parent while they are built; it
    // also deletes them. They are built in tab order: minutes, hours, button.
    QWidget widget;
    TSpinEdit* minutes = new TSpinEdit(PresetFieldRules(0, 59), &widget);
    TSpinEdit* hours = new TSpinEdit(PresetFieldRules(0, 999), &widget);
    QPushButton* button = new QPushButton(QStringLiteral("START"), &widget);

    Window()
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(minutes);
        layout->addWidget(hours);
        layout->addWidget(button);
        widget.show();
        widget.activateWindow();
    }
};

QToolButton* spinButton(TSpinEdit& field, Qt::ArrowType arrow)
{
    // The buttons are children of the editor, not of the field; findChildren() searches all levels
    // and so reaches them.
    for (QToolButton* button : field.findChildren<QToolButton*>())
        if (button->arrowType() == arrow)
            return button;
    return nullptr;
}

} // namespace

class TSpinEditTest : public QObject {
    Q_OBJECT

private slots:
    // keyFilter() changes the default locale, which the filter asks for the decimal point. Without
    // the reset a German row would leak into later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void keyFilter_data();
    void keyFilter();
    void pasteIsNotFiltered();
    void altKeysGoToTheWindow();
    void readsByTheReadingRule();
    void stepping_data();
    void stepping();
    void heldSpinButtonRepeats();
    void exitCorrection_data();
    void exitCorrection();
    void otherWindowTakingFocusDoesNotCorrect();
    void keyboardEntrySelectsText();
    void fieldHoldsTheFocusForItsEditor();
};

void TSpinEditTest::keyFilter_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result"); // the text after typing into "12"
    QTest::addColumn<bool>("refused");

    QTest::newRow("digit") << "C" << int(Qt::Key_7) << "7"
                           << "127" << false;
    // The filter judges each character by itself, not the text it makes, so a sign is let in even
    // after the digits.
    QTest::newRow("plus") << "C" << int(Qt::Key_Plus) << "+"
                          << "12+" << false;
    QTest::newRow("minus") << "C" << int(Qt::Key_Minus) << "-"
                           << "12-" << false;
    QTest::newRow("C decimal point") << "C" << int(Qt::Key_Period) << "."
                                     << "12." << false;
    QTest::newRow("comma in C") << "C" << int(Qt::Key_Comma) << ","
                                << "12" << true;
    QTest::newRow("German decimal comma") << "de_DE" << int(Qt::Key_Comma) << ","
                                          << "12," << false;
    QTest::newRow("point in German") << "de_DE" << int(Qt::Key_Period) << "."
                                     << "12" << true;
    QTest::newRow("letter") << "C" << int(Qt::Key_A) << "a"
                            << "12" << true;
    QTest::newRow("space") << "C" << int(Qt::Key_Space) << " "
                           << "12" << true;
    // Enter is refused by its key code, whatever text it carries.
    QTest::newRow("Enter") << "C" << int(Qt::Key_Return) << "\r"
                           << "12" << true;
    QTest::newRow("keypad Enter") << "C" << int(Qt::Key_Enter) << "\r"
                                  << "12" << true;
    // A full-width 3 is a digit to Unicode, but not to this field.
    QTest::newRow("non-ASCII digit") << "C" << int(Qt::Key_unknown) << "３"
                                     << "12" << true;
    // Backspace carries text and so does not count as an editing key. It works only because the
    // rules accept its character.
    QTest::newRow("Backspace") << "C" << int(Qt::Key_Backspace) << "\b"
                               << "1" << false;
    // Delete carries text as well, but is let through by its key code. With the caret at the end
    // it has nothing to remove.
    QTest::newRow("Delete") << "C" << int(Qt::Key_Delete) << "\x7f"
                            << "12" << false; // caret at the end
}

void TSpinEditTest::keyFilter()
{
    QFETCH(QString, locale);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(bool, refused);

    QLocale::setDefault(QLocale(locale));
    TSpinEdit field(PresetFieldRules(0, 59));
    field.setText(QStringLiteral("12"));
    field.editor()->end(false);
    QSignalSpy refusals(&field, &TSpinEdit::characterRefused);
    // Built by hand, so that key and text are exactly those of the row, whatever the keyboard
    // layout.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(field.editor(), &press);
    QCOMPARE(field.text(), result);
    QCOMPARE(refusals.size(), refused ? 1 : 0);
}

void TSpinEditTest::pasteIsNotFiltered()
{
    TSpinEdit field(PresetFieldRules(0, 59));
    // Clears the "0" the field starts with, which would otherwise stay in front of the pasted
    // text.
    field.setText(QString());
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    QSignalSpy refusals(&field, &TSpinEdit::characterRefused);
    // Ctrl with a letter passes the filter as an editing shortcut, so the editor pastes without
    // the characters being looked at.
    QTest::keyClick(field.editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("abc"));
    // Text that is no number reads as the field's minimum, here 0.
    QCOMPARE(field.value(), 0);
    QCOMPARE(refusals.size(), 0);
}

void TSpinEditTest::altKeysGoToTheWindow()
{
    // The window's access keys must see Alt+S; the field neither types nor refuses it.
    QWidget window;
    auto* field = new TSpinEdit(PresetFieldRules(0, 59), &window);
    bool windowSawIt = false;
    // Watches without taking: it returns false, so the event goes on. The field ignores Alt+S,
    // which makes Qt offer it to the parent, where this filter sees it.
    struct Catcher : QObject {
        bool* seen;
        explicit Catcher(bool* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_S)
                *seen = true;
            return false;
        }
    } catcher(&windowSawIt);
    window.installEventFilter(&catcher);
    QSignalSpy refusals(field, &TSpinEdit::characterRefused);
    QTest::keyClick(field->editor(), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(field->text(), QStringLiteral("0"));
    QCOMPARE(refusals.size(), 0);
    QVERIFY(windowSawIt);
}

void TSpinEditTest::readsByTheReadingRule()
{
    TSpinEdit field(PresetFieldRules(5, 59));
    // The field starts at its minimum.
    QCOMPARE(field.text(), QStringLiteral("5"));
    field.setText(QStringLiteral("75"));
    QCOMPARE(field.value(), 75); // no range applied
    QCOMPARE(field.text(), QStringLiteral("75"));
    field.setText(QStringLiteral("abc"));
    QCOMPARE(field.value(), 5); // no number: the field's minimum
    field.setValue(-7);
    QCOMPARE(field.text(), QStringLiteral("5"));
    // Beyond 32 bits: cut down to its low 32 bits this would be 0 and give "5". "59" shows that
    // the range is applied to the full value.
    field.setValue(std::int64_t{1} << 40);
    QCOMPARE(field.text(), QStringLiteral("59"));
    // A field whose minimum and maximum are equal takes any value unlimited.
    TSpinEdit fixed(PresetFieldRules(5, 5));
    fixed.setValue(70);
    QCOMPARE(fixed.text(), QStringLiteral("70"));
    fixed.setValue(-2);
    QCOMPARE(fixed.text(), QStringLiteral("-2"));
}

void TSpinEditTest::stepping_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("after");

    // A step reads the text, adds the direction and limits the result to 0 to 59.
    QTest::newRow("Up at 59 stays") << "59" << 1 << "59";
    QTest::newRow("Down at 0 stays") << "0" << -1 << "0";
    // Empty text reads as the minimum 0, and the step makes it 1.
    QTest::newRow("Up on empty") << "" << 1 << "1";
    // 75 - 1 = 74, which is still above the range and so becomes 59.
    QTest::newRow("Down on 75") << "75" << -1 << "59";
    // A step writes the number anew, so leading zeros and a plus sign are lost.
    QTest::newRow("Up on 007") << "007" << 1 << "8";
    QTest::newRow("Up on +5") << "+5" << 1 << "6";
    // -3 + 1 = -2, limited to 0.
    QTest::newRow("Up on -3") << "-3" << 1 << "0";
    QTest::newRow("Down on letters") << "abc" << -1 << "0";
    // One more would not fit in 32 bits; the result must be the maximum, not a wrapped negative
    // number that would give 0.
    QTest::newRow("Up on 2147483647") << "2147483647" << 1 << "59";
}

void TSpinEditTest::stepping()
{
    QFETCH(QString, before);
    QFETCH(int, direction);
    QFETCH(QString, after);

    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.minutes->editor()->setFocus();

    window.minutes->setText(before);
    QTest::keyClick(window.minutes->editor(), direction > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(window.minutes->text(), after);

    // The same start again, this time through the button: key and button must agree.
    window.minutes->setText(before);
    QToolButton* button = spinButton(*window.minutes, direction > 0 ? Qt::UpArrow : Qt::DownArrow);
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(window.minutes->text(), after);
}

void TSpinEditTest::heldSpinButtonRepeats()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.hours->editor()->setFocus();
    // Out of range on purpose, so that losing the focus has something to correct.
    window.hours->setText(QStringLiteral("1000"));
    QToolButton* up = spinButton(*window.minutes, Qt::UpArrow);
    QTest::mousePress(up, Qt::LeftButton);
    // The press takes the focus into the field, correcting the one left.
    QVERIFY(window.minutes->editor()->hasFocus());
    QCOMPARE(window.hours->text(), QStringLiteral("999"));
    // One press makes several steps only if the button repeats while it is held.
    QTRY_VERIFY(window.minutes->value() >= 3);
    QTest::mouseRelease(up, Qt::LeftButton);
    // Read after the release, so a step made by the release itself is already counted.
    const int held = window.minutes->value();
    QTest::qWait(400);
    QVERIFY(window.minutes->value() <= held + 1); // stops with the release
}

void TSpinEditTest::exitCorrection_data()
{
    QTest::addColumn<bool>("hoursField");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after");

    // The first five rows hold numbers outside the range and are corrected, by whichever way the
    // focus leaves.
    QTest::newRow("75 Tab") << false << "75"
                            << "tab"
                            << "59";
    // The minutes field is first in the tab order, so Shift+Tab wraps round to the end.
    QTest::newRow("75 Shift+Tab") << false << "75"
                                  << "backtab"
                                  << "59";
    QTest::newRow("75 click on button") << false << "75"
                                        << "click"
                                        << "59";
    QTest::newRow("1000 hours, click") << true << "1000"
                                       << "click"
                                       << "999";
    QTest::newRow("-3 Tab") << false << "-3"
                            << "tab"
                            << "0";
    // From here on the text must stay as typed. A number within the range is not rewritten, unlike
    // after a step, and text that is not a whole number is left alone.
    QTest::newRow("007 stays") << false << "007"
                               << "tab"
                               << "007";
    QTest::newRow("+5 stays") << false << "+5"
                              << "tab"
                              << "+5";
    QTest::newRow("empty stays") << false << ""
                                 << "tab"
                                 << "";
    QTest::newRow("lone minus stays") << false << "-"
                                      << "tab"
                                      << "-";
    QTest::newRow("1.5 stays") << false << "1.5"
                               << "tab"
                               << "1.5";
    QTest::newRow("pasted abc stays") << false << "abc"
                                      << "tab"
                                      << "abc";
    QTest::newRow("59 stays") << false << "59"
                              << "tab"
                              << "59";
}

void TSpinEditTest::exitCorrection()
{
    QFETCH(bool, hoursField);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(QString, after);

    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    TSpinEdit* field = hoursField ? window.hours : window.minutes;
    field->editor()->setFocus(Qt::MouseFocusReason);
    field->setText(typed);
    // Nothing is corrected while the focus stays.
    QTest::keyClick(field->editor(), Qt::Key_Home);
    // Home goes through to the editor and only moves the caret, so 75 is still there although it
    // is out of range.
    QCOMPARE(field->text(), typed);

    if (how == QLatin1String("tab"))
        QTest::keyClick(field->editor(), Qt::Key_Tab);
    else if (how == QLatin1String("backtab"))
        QTest::keyClick(field->editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::mouseClick(window.button, Qt::LeftButton);
    // The editor has the field as its focus proxy, so hasFocus() answers for the field.
    QVERIFY(!field->editor()->hasFocus());
    QCOMPARE(field->text(), after);
}

void TSpinEditTest::otherWindowTakingFocusDoesNotCorrect()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    // The focus now leaves with the reason that another window became active, which the field does
    // not take as an exit.
    window.minutes->editor()->setFocus();
    window.minutes->setText(QStringLiteral("75"));

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(window.minutes->text(), QStringLiteral("75"));

    // A modal box over the window does not correct either.
    window.widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    // The window gives the focus back to the field it had before, so the box below again takes it
    // from there.
    QVERIFY(window.minutes->editor()->hasFocus());
    QString seen;
    whenBoxOpens(this, [&seen, &window](QMessageBox* box) {
        // Read while the box is active, when the focus has really left. If the box never became
        // active, seen would stay empty and the comparison below would fail.
        if (QTest::qWaitForWindowActive(box))
            seen = window.minutes->text();
        box->close();
    });
    kachirin::widgets::showErrorBox(QStringLiteral("ｴﾗｰ"), QStringLiteral("x"));
    QCOMPARE(seen, QStringLiteral("75"));
    QCOMPARE(window.minutes->text(), QStringLiteral("75"));
    QCOMPARE(window.minutes->value(), 75);
}

void TSpinEditTest::keyboardEntrySelectsText()
{
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.minutes->editor()->setFocus();
    window.hours->setText(QStringLiteral("123"));
    QTest::keyClick(window.minutes->editor(), Qt::Key_Tab);
    QVERIFY(window.hours->editor()->hasFocus());
    // Tab's focus reason is passed on to the editor, which then selects all its text. The "4"
    // typed next therefore replaces "123" instead of joining it.
    QCOMPARE(window.hours->editor()->selectedText(), QStringLiteral("123"));
    QTest::keyClicks(window.hours->editor(), QStringLiteral("4"));
    QCOMPARE(window.hours->text(), QStringLiteral("4"));
}

void TSpinEditTest::fieldHoldsTheFocusForItsEditor()
{
    // Keys come to the focused field, as Qt's spin box takes them, and reach
    // the editor through the same key filter.
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    window.button->setFocus();
    window.minutes->editor()->setFocus(Qt::TabFocusReason);
    // setFocus() on the editor lands on the field, its focus proxy. The editor still selects its
    // text because the field forwards the focus event.
    QCOMPARE(QApplication::focusWidget(), window.minutes);
    QVERIFY(window.minutes->editor()->hasFocus());
    QCOMPARE(window.minutes->editor()->selectedText(), QStringLiteral("0"));
    QSignalSpy refusals(window.minutes, &TSpinEdit::characterRefused);
    // The 7 replaces the selected "0", the a is refused and the 5 is added, giving "75".
    QTest::keyClicks(window.minutes, QStringLiteral("7a5"));
    QCOMPARE(window.minutes->text(), QStringLiteral("75"));
    // Exactly one: a key forwarded to the editor goes past its event filter and is not judged
    // twice.
    QCOMPARE(refusals.size(), 1);
    QTest::keyClick(window.minutes, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window.minutes->editor()->selectedText(), QStringLiteral("75"));
    QTest::keyClick(window.minutes, Qt::Key_Down);
    // Down from 75 gives 74, limited to 59.
    QCOMPARE(window.minutes->text(), QStringLiteral("59"));
    QTest::keyClick(window.minutes, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.hours);
    QCOMPARE(window.hours->editor()->selectedText(), QStringLiteral("0"));
}

// Widgets need a full QApplication, unlike tests that do without a GUI.
QTEST_MAIN(TSpinEditTest)
#include "spin_edit_test.moc"
