/*
 * Builds the main window of a countdown timer from a table of controls and lets the countdown
 * operations work directly on those controls. Clicks and timer ticks go to handlers_, which is
 * given this window as its three interfaces and so reads and changes the panel through the
 * overrides below. The state it works on is what the widgets hold: texts, checked and hidden
 * buttons, and the running timer. Controls are mostly found by object name, so the constructor
 * names them before it fills them from the table. Progress, tray words, title, sound and the
 * notice window are passed on to the objects that handle them.
 */
#include "tform1.h"

#include "access_keys.h"
#include "accessibility/accessible_roles.h"
#include "countdown/rules.h"
#include "countdown/texts.h"
#include "desktop/desktop_presence.h"
#include "desktop/notice_placement.h"
#include "handlers/failure_box.h"
#include "sound/sound.h"
#include "widgets/centring.h"
#include "widgets/error_box.h"
#include "widgets/fonts.h"
#include "widgets/spin_edit.h"
#include "window/controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kachirin::kachirin102 {

namespace {

// The remaining time in large white digits on black, the box fixed whatever the text.
QLabel* makeDisplay(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Plain text keeps Qt from guessing whether the string is rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(widgets::displayFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    // A child label does not paint its own Window colour unless told to; without this the panel's
    // face would show behind the white digits.
    label->setAutoFillBackground(true);
    return label;
}

// The field number, 0 to 8, picks the rules from the window layer, and is also the index the
// control has in fields_.
widgets::TSpinEdit* presetField(int field, QWidget* parent)
{
    return new widgets::TSpinEdit(window::PresetFieldRules::ofField(field), parent);
}

QPushButton* commandButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    // Enter presses the focused button, as Space does, also outside a dialog.
    button->setAutoDefault(true);
    return button;
}

} // namespace

// Members are initialised in the order the header declares them, so GroupBox1 and Panel1 exist
// before the controls that take them as parent, and the nine fields exist before fields_ collects
// them. The controls have this window as an ancestor, so Qt deletes them along with it.
TForm1::TForm1(desktop::DesktopPresence& presence, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      GroupBox1(new QGroupBox(widgets::withDesignFont(this))), RadioButton1(new QRadioButton(GroupBox1)),
      RadioButton2(new QRadioButton(GroupBox1)), RadioButton3(new QRadioButton(GroupBox1)),
      SpinEdit1(presetField(0, GroupBox1)), SpinEdit2(presetField(1, GroupBox1)),
      SpinEdit3(presetField(2, GroupBox1)), SpinEdit4(presetField(3, GroupBox1)),
      SpinEdit5(presetField(4, GroupBox1)), SpinEdit6(presetField(5, GroupBox1)),
      SpinEdit7(presetField(6, GroupBox1)), SpinEdit8(presetField(7, GroupBox1)),
      SpinEdit9(presetField(8, GroupBox1)), Label2(new QLabel(GroupBox1)), Label3(new QLabel(GroupBox1)),
      Label4(new QLabel(GroupBox1)), Label1(new QLabel(GroupBox1)), Label12(new QLabel(GroupBox1)),
      Label13(new QLabel(GroupBox1)), Label14(new QLabel(GroupBox1)), Label15(new QLabel(GroupBox1)),
      Label16(new QLabel(GroupBox1)), CheckBox1(new QCheckBox(this)), Button1(commandButton(this)),
      Button2(commandButton(this)), Button3(commandButton(this)), Button4(commandButton(this)),
      Panel1(new QFrame(this)), Label11(new QLabel(Panel1)), Label5(makeDisplay(Panel1)),
      Label8(new QLabel(Panel1)), Label6(makeDisplay(Panel1)), Label9(new QLabel(Panel1)),
      Label7(makeDisplay(Panel1)), Label10(new QLabel(Panel1)), Timer1(new QTimer(this)), presence_(presence),
      sound_(new sound::Sound(this)), fields_{SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit5,
                                              SpinEdit6, SpinEdit7, SpinEdit8, SpinEdit9},
      handlers_(*this, *this, *this)
{
    // These names are the keys for controlNamed, selector, displayLabel and button, so they must
    // be set before buildFromTable and before the first setButtonVisible. A control left out of
    // the list would not be found by its name.
    setObjectName(QStringLiteral("Form1"));
    // clang-format off
    const std::array<std::pair<QObject*, const char*>, 37> names{{
        {GroupBox1, "GroupBox1"}, {RadioButton1, "RadioButton1"}, {RadioButton2, "RadioButton2"},
        {RadioButton3, "RadioButton3"},
        {SpinEdit1, "SpinEdit1"}, {SpinEdit2, "SpinEdit2"}, {SpinEdit3, "SpinEdit3"},
        {SpinEdit4, "SpinEdit4"}, {SpinEdit5, "SpinEdit5"}, {SpinEdit6, "SpinEdit6"},
        {SpinEdit7, "SpinEdit7"}, {SpinEdit8, "SpinEdit8"}, {SpinEdit9, "SpinEdit9"},
        {Label1, "Label1"}, {Label2, "Label2"}, {Label3, "Label3"}, {Label4, "Label4"},
        {Label5, "Label5"}, {Label6, "Label6"}, {Label7, "Label7"}, {Label8, "Label8"},
        {Label9, "Label9"}, {Label10, "Label10"}, {Label11, "Label11"}, {Label12, "Label12"},
        {Label13, "Label13"}, {Label14, "Label14"}, {Label15, "Label15"}, {Label16, "Label16"},
        {CheckBox1, "CheckBox1"}, {Button1, "Button1"}, {Button2, "Button2"}, {Button3, "Button3"},
        {Button4, "Button4"}, {Panel1, "Panel1"}, {Timer1, "Timer1"}, {sound_, "Sound"},
    }};
    // clang-format on
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));
    widgets::centreAtFirstShowing(*this);

    buildFromTable();

    // An unchecked, plain group box takes no focus by default. With TabFocus the Tab key stops on
    // it, while a click on its empty area leaves the focus where it was.
    GroupBox1->setFocusPolicy(Qt::TabFocus);
    RadioButton1->setChecked(true);
    setButtonVisible(countdown::Button::Stop, false);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    // The button face fills the panel; the display boxes keep their own black.
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, panelPalette.color(QPalette::Button));
    Panel1->setPalette(panelPalette);
    Panel1->setAutoFillBackground(true);

    Timer1->setInterval(1000);
    // Qt's default coarse timer may be off by 5 percent, which is 50 ms on this period of one
    // second.
    Timer1->setTimerType(Qt::PreciseTimer);

    // The first phrase is made by hand, after the table has filled the labels: setDisplayText
    // makes later ones, but only when a text changes.
    updateAccessibleTime();

    // A failure in a handler ends that handler and shows the failure box.
    handlers::connectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click, presence_);
    handlers::connectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click, presence_);
    handlers::connectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click, presence_);
    handlers::connectHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click, presence_);
    handlers::connectHandler(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer, presence_);
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        connect(radio, &QRadioButton::toggled, this, &TForm1::updateTabStops);
    // The first selector was checked before these connections existed, so its toggled signal
    // reached nobody and the tab stops are set by hand once.
    updateTabStops();

    new AccessKeys(*this, {Button1, Button2, Button3, Button4, CheckBox1},
                   [this](const QWidget* widget) { return inPresetField(widget); });
    // The window is not showing yet. Qt remembers the choice and gives this box the keyboard when
    // the window becomes active.
    CheckBox1->setFocus(Qt::OtherFocusReason);
    handlers_.showTrayWords();
}

TForm1::~TForm1() = default;

// The window is held through a QPointer and not owned. If it is deleted elsewhere, the pointer
// turns null by itself.
void TForm1::setTimeUpWindow(QWidget* window)
{
    timeUpWindow_ = window;
}

// findChild searches the descendants at any depth but never the object it is called on, so the
// window's own name needs a case of its own. An unknown name gives null.
QWidget* TForm1::controlNamed(std::string_view name)
{
    if (name == "Form1")
        return this;
    return findChild<QWidget*>(QString::fromUtf8(name));
}

// Takes one table row at a time: finds the control, sets its caption, places it by kind, then
// names it for screen readers. The result of the lookup is used unchecked, so the names in the
// table have to match those set in the constructor.
void TForm1::buildFromTable()
{
    for (const window::Control& control : window::mainWindowControls()) {
        QWidget* widget = controlNamed(control.name);
        const QString caption = QString::fromUtf8(control.caption);
        const window::Rect& at = control.rect;
        // The type of the widget, not the kind in the table, decides how the caption is set. A
        // widget that is none of these three gets no text here; the window takes its caption as
        // title below.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(caption);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(caption);
        else if (auto* field = qobject_cast<widgets::TSpinEdit*>(widget))
            field->setText(caption);
        switch (control.kind) {
        case window::Kind::Window:
            setWindowTitle(caption);
            // Room for every control as placed, with the margin the window was drawn with.
            resize(at.width, at.height);
            break;
        case window::Kind::UnitLabel:
            widget->move(at.left, at.top);
            // The table's width and height are not used here: the label takes the size its caption
            // needs in the current font. That is why the caption is set before the switch.
            widget->adjustSize();
            break;
        case window::Kind::Display:
            widget->move(at.left, at.top);
            widget->setFixedSize(at.width, at.height);
            break;
        default:
            widget->setGeometry(at.left, at.top, at.width, at.height);
            break;
        }
        if (auto* field = qobject_cast<widgets::TSpinEdit*>(widget)) {
            field->setAccessibleName(QString::fromStdString(control.accessibleName));
            // The editor inside the field is a widget with an accessible name of its own, so both
            // are given the same words.
            field->editor()->setAccessibleName(field->accessibleName());
        } else if (control.kind == window::Kind::GroupBox) {
            // The tab stop of its own says what it holds.
            widget->setAccessibleName(QString::fromStdString(control.accessibleName));
        } else if (control.role == window::Role::StatusBar) {
            // The remaining time as the window's status bar, read as one phrase.
            accessibility::exposeAsStatusBar(*widget);
        }
    }
    // setTabOrder links two widgets at a time, and the pairs must go from the front: for a chain
    // a, b, c the calls are (a, b), then (b, c). Starting at 1 also leaves a chain of one or none
    // alone.
    const std::vector<const window::Control*> chain = window::tabChain(window::mainWindowControls());
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(controlNamed(chain.at(i - 1)->name), controlNamed(chain.at(i)->name));
}

// Makes the checked selector the group's only radio button that Tab reaches; the others take the
// focus by click. A change of choice toggles two buttons and so runs this twice, but each run sets
// all three from their present state, so the last one leaves them right.
void TForm1::updateTabStops()
{
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// Reads the three display labels afresh each time. If all three change one after another, the
// phrase is made three times, the first two from a mix of old and new texts.
void TForm1::updateAccessibleTime()
{
    Panel1->setAccessibleName(QString::fromUtf8(countdown::remainingPhrase(
        Label5->text().toStdString(), Label6->text().toStdString(), Label7->text().toStdString())));
}

// True for a preset field and for what lies inside it, such as its editor. isAncestorOf does not
// count the widget itself, hence the separate comparison.
bool TForm1::inPresetField(const QWidget* widget) const
{
    if (widget == nullptr)
        return false;
    return std::any_of(fields_.begin(), fields_.end(), [widget](const widgets::TSpinEdit* field) {
        return field == widget || field->isAncestorOf(widget);
    });
}

// This handler and the four after it only pass the event on to handlers_. They are connected
// through connectHandler, so an exception such as the one setTimerOn throws ends the handler
// there.
void TForm1::Button1Click()
{
    handlers_.start();
}

void TForm1::Button2Click()
{
    handlers_.stop();
}

void TForm1::Button3Click()
{
    handlers_.reset();
}

void TForm1::Button4Click()
{
    handlers_.clear();
}

void TForm1::Timer1Timer()
{
    handlers_.tick();
}

void TForm1::showProgress(std::optional<double> share)
{
    presence_.setProgress(share);
}

void TForm1::showTrayWords(const std::string& words)
{
    presence_.setToolTip(QString::fromStdString(words));
}

// Milliseconds since 1970 in UTC. The value jumps when the system clock is set, so it suits
// telling a time of day, not measuring how long something took.
std::int64_t TForm1::wallClockMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Both instants are turned into local time, and the first value counts changes of date, not spans
// of 24 hours. From 23:50 to 00:20 the next day it returns {1, 0, 20, 0}, although only half an
// hour lies between.
countdown::TrayEnd TForm1::localEnd(std::int64_t nowMs, std::int64_t endMs) const
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(endMs);
    const QTime time = end.time();
    return {now.date().daysTo(end.date()), time.hour(), time.minute(), time.second()};
}

// Back in the window, the keyboard goes to the checked selector button
// rather than to another one that had it: a button of the group takes the
// keyboard only when it is the chosen preset's, as Tab gives it (on Windows
// the other one would choose itself).
void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event both when the window gains and when it loses the activation; only the
    // gain matters here.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    const auto* had = qobject_cast<const QRadioButton*>(focusWidget());
    if (had == nullptr || had->isChecked())
        return;
    // If no selector is checked, the loop finds nothing and the focus stays where it was.
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        if (radio->isChecked())
            radio->setFocus(Qt::ActiveWindowFocusReason);
}

// Like displayLabel and button below, this goes from a number or enumerator to an object name and
// from there to the control. Callers use the result unchecked, so the argument must be one the
// window layer has a name for.
QRadioButton* TForm1::selector(int preset) const
{
    return findChild<QRadioButton*>(QString::fromUtf8(window::selectorName(preset)));
}

QLabel* TForm1::displayLabel(countdown::DisplayItem item) const
{
    return findChild<QLabel*>(QString::fromUtf8(window::displayName(item)));
}

QPushButton* TForm1::button(countdown::Button button) const
{
    return findChild<QPushButton*>(QString::fromUtf8(window::buttonName(button)));
}

// Field 3 is SpinEdit4, for example. at() throws std::out_of_range beyond 8, and also for a
// negative number, which the cast turns into a very large one.
std::string TForm1::presetText(int field) const
{
    return fields_.at(static_cast<std::size_t>(field))->text().toStdString();
}

void TForm1::setPresetText(int field, const std::string& text)
{
    fields_.at(static_cast<std::size_t>(field))->setText(QString::fromStdString(text));
}

bool TForm1::selectorFlag(int preset) const
{
    return selector(preset)->isChecked();
}

void TForm1::setSelectorFlag(int preset, bool checked)
{
    QRadioButton* radio = selector(preset);
    if (radio->isChecked() == checked)
        return;
    if (checked) {
        // The selectors share GroupBox1 as parent and are auto-exclusive, so checking one clears
        // the one checked before.
        radio->setChecked(true);
        return;
    }
    // An auto-exclusive radio button refuses to be cleared on its own.
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    // Turned on again, or the next choice would leave two selectors checked. This does not check
    // any button, so the group may now have none chosen.
    radio->setAutoExclusive(true);
}

bool TForm1::repeat() const
{
    return CheckBox1->isChecked();
}

void TForm1::setRepeat(bool checked)
{
    CheckBox1->setChecked(checked);
}

std::string TForm1::displayText(countdown::DisplayItem item) const
{
    return displayLabel(item)->text().toStdString();
}

void TForm1::setDisplayText(countdown::DisplayItem item, const std::string& text)
{
    QLabel* label = displayLabel(item);
    const QString value = QString::fromStdString(text);
    // An unchanged text ends here, which spares screen readers a new phrase when nothing is
    // different.
    if (label->text() == value)
        return;
    label->setText(value);
    updateAccessibleTime();
}

bool TForm1::buttonVisible(countdown::Button which) const
{
    // isHidden() tells whether the button itself is hidden. isVisible() would also be false for a
    // button that is merely waiting for the window to be shown.
    return !button(which)->isHidden();
}

// Passes the focus between Button1 and Button2 whichever call comes first. If Button2 is shown
// before the focused Button1 hides, it gets the focus at once. If Button1 hides first, Button2 is
// still hidden, so it is remembered in focusWhenShown_ and takes the focus when its own call shows
// it.
void TForm1::setButtonVisible(countdown::Button which, bool visible)
{
    QPushButton* target = button(which);
    if (target->isHidden() == !visible)
        return;
    // Hidden, it is also disabled and no default: a screen reader that saw
    // it as Enter's default while it had the focus (Qt does not tell when
    // that ends) would name it as the window's default button.
    if (visible)
        target->setEnabled(true);
    // START and STOP stand in one place: the focus of the one that hides
    // goes to the other, also while another window has the keyboard.
    const bool hadFocus = !visible && focusWidget() == target;
    // The other two buttons have no partner, so nothing is handed on when they hide.
    QPushButton* partner = target == Button1 ? Button2 : target == Button2 ? Button1 : nullptr;
    // The focus had to be read before this call: Qt moves it away from a widget that is being
    // hidden.
    target->setVisible(visible);
    if (!visible) {
        target->setDefault(false);
        target->setEnabled(false);
    }
    if (hadFocus && partner != nullptr) {
        if (partner->isHidden())
            focusWhenShown_ = partner;
        else
            partner->setFocus(Qt::OtherFocusReason);
    } else if (visible && focusWhenShown_ == target) {
        // Forgotten once used, so that a later showing does not pull the focus away from another
        // control.
        focusWhenShown_.clear();
        target->setFocus(Qt::OtherFocusReason);
    }
}

bool TForm1::timerOn() const
{
    return Timer1->isActive();
}

void TForm1::setTimerOn(bool on)
{
    // start() on a running timer would begin the period again.
    if (on == Timer1->isActive())
        return;
    if (!on) {
        Timer1->stop();
        return;
    }
    Timer1->start();
    // No timer given (a timer id of 0; isActive() does not tell): the handler
    // that asked for it goes no further, and its wrapper shows the failure.
    if (Timer1->timerId() <= 0) {
        // After stop(), timerOn() reports false again, and a later request tries start() anew
        // instead of returning at the top.
        Timer1->stop();
        throw std::runtime_error(std::string(countdown::kNoTimer));
    }
}

std::string TForm1::applicationTitle() const
{
    return presence_.title().toStdString();
}

void TForm1::setApplicationTitle(const std::string& title)
{
    presence_.setTitle(QString::fromStdString(title));
}

void TForm1::showSetOneMessage()
{
    widgets::showErrorBox(QString::fromUtf8(countdown::kErrorTitle),
                          QString::fromUtf8(countdown::kSetOneMessage));
}

void TForm1::showTimeUpWindow()
{
    // Null until setTimeUpWindow is called, and again once that window has been deleted.
    if (timeUpWindow_.isNull())
        return;
    // Seen at every expiry: brought back, to this workspace and raised; with
    // the focus only when the user is in this program.
    desktop::NoticePlacement::present(*timeUpWindow_, this);
}

void TForm1::playSound(const std::string& fileName)
{
    sound_->play(QString::fromStdString(fileName));
}

} // namespace kachirin::kachirin102
