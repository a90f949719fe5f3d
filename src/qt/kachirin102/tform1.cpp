#include "tform1.h"

#include "access_keys.h"
#include "accessibility/accessible_roles.h"
#include "countdown/operations.h"
#include "countdown/rules.h"
#include "countdown/texts.h"
#include "countdown/tray_words.h"
#include "desktop/desktop_presence.h"
#include "desktop/notice_placement.h"
#include "handlers/failure_box.h"
#include "sound/sound.h"
#include "widgets/centring.h"
#include "widgets/error_box.h"
#include "widgets/fonts.h"
#include "widgets/spin_edit.h"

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

QLabel* unitLabel(std::string_view text, QWidget* parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

// The remaining time in large white digits on black, the box fixed whatever the text.
QLabel* makeDisplay(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFixedSize(57, 36);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(widgets::displayFont());
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    return label;
}

widgets::TSpinEdit* presetField(int field, QWidget* parent)
{
    const countdown::FieldRange range = countdown::fieldRange(field);
    return new widgets::TSpinEdit({countdown::readValue, countdown::limitToRange}, range.min, range.max,
                                  parent);
}

QPushButton* commandButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    // Enter presses the focused button, as Space does, also outside a dialog.
    button->setAutoDefault(true);
    return button;
}

} // namespace

TForm1::TForm1(desktop::DesktopPresence& presence, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      GroupBox1(new QGroupBox(widgets::withDesignFont(this))),
      RadioButton1(new QRadioButton(QString::fromUtf8(countdown::kPresetNames[0]), GroupBox1)),
      RadioButton2(new QRadioButton(QString::fromUtf8(countdown::kPresetNames[1]), GroupBox1)),
      RadioButton3(new QRadioButton(QString::fromUtf8(countdown::kPresetNames[2]), GroupBox1)),
      SpinEdit1(presetField(0, GroupBox1)), SpinEdit2(presetField(1, GroupBox1)),
      SpinEdit3(presetField(2, GroupBox1)), SpinEdit4(presetField(3, GroupBox1)),
      SpinEdit5(presetField(4, GroupBox1)), SpinEdit6(presetField(5, GroupBox1)),
      SpinEdit7(presetField(6, GroupBox1)), SpinEdit8(presetField(7, GroupBox1)),
      SpinEdit9(presetField(8, GroupBox1)), Label2(unitLabel(countdown::kUnitNames[0], GroupBox1)),
      Label3(unitLabel(countdown::kUnitNames[1], GroupBox1)),
      Label4(unitLabel(countdown::kUnitNames[2], GroupBox1)),
      Label1(unitLabel(countdown::kUnitNames[0], GroupBox1)),
      Label12(unitLabel(countdown::kUnitNames[1], GroupBox1)),
      Label13(unitLabel(countdown::kUnitNames[2], GroupBox1)),
      Label14(unitLabel(countdown::kUnitNames[0], GroupBox1)),
      Label15(unitLabel(countdown::kUnitNames[1], GroupBox1)),
      Label16(unitLabel(countdown::kUnitNames[2], GroupBox1)),
      CheckBox1(new QCheckBox(QString::fromUtf8(countdown::kRepeatCaption), this)),
      Button1(commandButton(QString::fromUtf8(countdown::kStartCaption), this)),
      Button2(commandButton(QString::fromUtf8(countdown::kStopCaption), this)),
      Button3(commandButton(QString::fromUtf8(countdown::kResetCaption), this)),
      Button4(commandButton(QString::fromUtf8(countdown::kClearCaption), this)), Panel1(new QFrame(this)),
      Label11(unitLabel(countdown::kRemaining, Panel1)), Label5(makeDisplay(QStringLiteral("0"), Panel1)),
      Label8(unitLabel(countdown::kUnitNames[0], Panel1)), Label6(makeDisplay(QStringLiteral("00"), Panel1)),
      Label9(unitLabel(countdown::kUnitNames[1], Panel1)), Label7(makeDisplay(QStringLiteral("00"), Panel1)),
      Label10(unitLabel(countdown::kUnitNames[2], Panel1)), Timer1(new QTimer(this)), presence_(presence),
      sound_(new sound::Sound(this)), fields_{SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit5,
                                              SpinEdit6, SpinEdit7, SpinEdit8, SpinEdit9}
{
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
    setWindowTitle(QString::fromUtf8(countdown::kApplicationTitle));
    widgets::centreAtFirstShowing(*this);

    layOut();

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
    Timer1->setTimerType(Qt::PreciseTimer);

    for (int field = 0; field < countdown::kFieldCount; ++field) {
        const QString name = QString::fromUtf8(countdown::fieldName(field));
        fields_.at(static_cast<std::size_t>(field))->setAccessibleName(name);
        fields_.at(static_cast<std::size_t>(field))->editor()->setAccessibleName(name);
    }
    // The tab stop of its own says what it holds.
    GroupBox1->setAccessibleName(QString::fromUtf8(countdown::kPresetBoxName));
    // The remaining time as the window's status bar, read as one phrase.
    accessibility::exposeAsStatusBar(*Panel1);
    updateAccessibleTime();

    // A failure in a handler ends that handler and shows the failure box.
    handlers::connectHandler(Button1, &QPushButton::clicked, this, &TForm1::Button1Click, presence_);
    handlers::connectHandler(Button2, &QPushButton::clicked, this, &TForm1::Button2Click, presence_);
    handlers::connectHandler(Button3, &QPushButton::clicked, this, &TForm1::Button3Click, presence_);
    handlers::connectHandler(Button4, &QPushButton::clicked, this, &TForm1::Button4Click, presence_);
    handlers::connectHandler(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer, presence_);
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        connect(radio, &QRadioButton::toggled, this, &TForm1::updateTabStops);
    updateTabStops();

    chainTabOrder();
    new AccessKeys(*this, {Button1, Button2, Button3, Button4, CheckBox1},
                   [this](const QWidget* widget) { return inPresetField(widget); });
    CheckBox1->setFocus(Qt::OtherFocusReason);
    showTrayWords();
}

TForm1::~TForm1() = default;

void TForm1::setTimeUpWindow(QWidget* window)
{
    timeUpWindow_ = window;
}

void TForm1::layOut()
{
    GroupBox1->setGeometry(8, 0, 321, 97);
    RadioButton1->setGeometry(8, 18, 57, 17);
    RadioButton2->setGeometry(8, 42, 57, 17);
    RadioButton3->setGeometry(8, 66, 57, 17);
    static constexpr std::array<int, 3> fieldLeft{72, 160, 240};
    static constexpr std::array<int, 3> unitLeft{128, 216, 296};
    const std::array<std::array<QLabel*, 3>, 3> units{{
        {Label2, Label3, Label4},
        {Label1, Label12, Label13},
        {Label14, Label15, Label16},
    }};
    for (std::size_t row = 0; row < 3; ++row) {
        const int top = 16 + 24 * static_cast<int>(row);
        for (std::size_t column = 0; column < 3; ++column) {
            fields_.at(row * 3 + column)->setGeometry(fieldLeft.at(column), top, 49, 21);
            QLabel* unit = units.at(row).at(column);
            unit->move(unitLeft.at(column), top + 4);
            unit->adjustSize();
        }
    }
    CheckBox1->setGeometry(20, 112, 89, 17);
    Button1->setGeometry(112, 108, 64, 25);
    Button2->setGeometry(144, 108, 128, 25);
    Button3->setGeometry(184, 108, 64, 25);
    Button4->setGeometry(256, 108, 64, 25);
    Panel1->setGeometry(12, 144, 313, 61);
    Label11->move(8, 13);
    Label5->move(40, 13);
    Label8->move(104, 37);
    Label6->move(136, 13);
    Label9->move(200, 37);
    Label7->move(224, 13);
    Label10->move(288, 37);
    for (QLabel* unit : {Label11, Label8, Label9, Label10})
        unit->adjustSize();
    // Room for every control as placed, with the margin the window was drawn with.
    resize(337, 213);
}

void TForm1::chainTabOrder()
{
    const std::array<QWidget*, 18> order{CheckBox1, Button1,      Button2,      Button3,      Button4,
                                         GroupBox1, RadioButton1, RadioButton2, RadioButton3, SpinEdit1,
                                         SpinEdit2, SpinEdit3,    SpinEdit4,    SpinEdit5,    SpinEdit6,
                                         SpinEdit7, SpinEdit8,    SpinEdit9};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void TForm1::updateTabStops()
{
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TForm1::updateAccessibleTime()
{
    Panel1->setAccessibleName(QString::fromUtf8(countdown::remainingPhrase(
        Label5->text().toStdString(), Label6->text().toStdString(), Label7->text().toStdString())));
}

bool TForm1::inPresetField(const QWidget* widget) const
{
    if (widget == nullptr)
        return false;
    return std::any_of(fields_.begin(), fields_.end(), [widget](const widgets::TSpinEdit* field) {
        return field == widget || field->isAncestorOf(widget);
    });
}

void TForm1::Button1Click()
{
    countdown::start(*this, *this);
    showProgress(countdown::Operation::Start);
}

void TForm1::Button2Click()
{
    countdown::stop(*this);
    showProgress(countdown::Operation::Stop);
}

void TForm1::Button3Click()
{
    countdown::reset(*this);
    showProgress(countdown::Operation::Reset);
}

void TForm1::Button4Click()
{
    countdown::clear(*this);
    showProgress(countdown::Operation::Clear);
}

void TForm1::Timer1Timer()
{
    countdown::tick(*this, *this);
    showProgress(countdown::Operation::Tick);
}

void TForm1::showProgress(countdown::Operation operation)
{
    progress_.update(operation, *this);
    presence_.setProgress(progress_.value());
    showTrayWords();
}

void TForm1::showTrayWords()
{
    countdown::TrayState state = countdown::trayState(*this);
    if (state.counting) {
        // The local time of day at the end, worked out from the wall clock at
        // each tick, so that it stays right across a sleep or a new clock.
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime end =
            QDateTime::fromMSecsSinceEpoch(presetEnd_.update(now.toMSecsSinceEpoch(), state.secondsLeft));
        const QTime time = end.time();
        state.ends = {now.date().daysTo(end.date()), time.hour(), time.minute(), time.second()};
    } else {
        presetEnd_.forget();
    }
    presence_.setToolTip(QString::fromStdString(countdown::trayWords(state)));
}

// Back in the window, the keyboard goes to the checked selector button
// rather than to another one that had it: a button of the group takes the
// keyboard only when it is the chosen preset's, as Tab gives it (on Windows
// the other one would choose itself).
void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    const auto* had = qobject_cast<const QRadioButton*>(focusWidget());
    if (had == nullptr || had->isChecked())
        return;
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        if (radio->isChecked())
            radio->setFocus(Qt::ActiveWindowFocusReason);
}

QRadioButton* TForm1::selector(int preset) const
{
    const std::array<QRadioButton*, 3> selectors{RadioButton1, RadioButton2, RadioButton3};
    return selectors.at(static_cast<std::size_t>(preset - 1));
}

QLabel* TForm1::displayLabel(countdown::DisplayItem item) const
{
    switch (item) {
    case countdown::DisplayItem::Hours:
        return Label5;
    case countdown::DisplayItem::Minutes:
        return Label6;
    case countdown::DisplayItem::Seconds:
        break;
    }
    return Label7;
}

QPushButton* TForm1::button(countdown::Button button) const
{
    switch (button) {
    case countdown::Button::Start:
        return Button1;
    case countdown::Button::Stop:
        return Button2;
    case countdown::Button::Reset:
        return Button3;
    case countdown::Button::Clear:
        break;
    }
    return Button4;
}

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
        radio->setChecked(true);
        return;
    }
    // An auto-exclusive radio button refuses to be cleared on its own.
    radio->setAutoExclusive(false);
    radio->setChecked(false);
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
    if (label->text() == value)
        return;
    label->setText(value);
    updateAccessibleTime();
}

bool TForm1::buttonVisible(countdown::Button which) const
{
    return !button(which)->isHidden();
}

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
    QPushButton* partner = target == Button1 ? Button2 : target == Button2 ? Button1 : nullptr;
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
        Timer1->stop();
        throw std::runtime_error("ﾀｲﾏｰを取得できません");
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
