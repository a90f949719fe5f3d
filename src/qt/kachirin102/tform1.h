#pragma once

#include "countdown/effects.h"
#include "countdown/panel.h"
#include "window/handlers.h"
#include "window/presence.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <string>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace kachirin::desktop {
class DesktopPresence;
} // namespace kachirin::desktop

namespace kachirin::sound {
class Sound;
} // namespace kachirin::sound

namespace kachirin::widgets {
class TSpinEdit;
} // namespace kachirin::widgets

namespace kachirin::kachirin102 {

// The main window, built from the window layer's table of its controls. It
// holds the whole timer panel in its controls and hands them to the
// countdown operations as they stand: nothing is copied aside.
class TForm1 : public QWidget, public countdown::Panel, public countdown::Effects, public window::Presence {
    Q_OBJECT
    // A frame to screen readers (accessibility::installAccessibility).
    Q_CLASSINFO("AccessibleRole", "Window")
    Q_DISABLE_COPY_MOVE(TForm1)

public:
    explicit TForm1(desktop::DesktopPresence& presence, QWidget* parent = nullptr);
    ~TForm1() override;

    // The window that each expiry brings up; may be left unset (then nothing shows).
    void setTimeUpWindow(QWidget* window);

    // Handlers of the four buttons and of the timer.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Timer1Timer();

    // countdown::Panel
    [[nodiscard]] std::string presetText(int field) const override;
    void setPresetText(int field, const std::string& text) override;
    [[nodiscard]] bool selectorFlag(int preset) const override;
    void setSelectorFlag(int preset, bool checked) override;
    [[nodiscard]] bool repeat() const override;
    void setRepeat(bool checked) override;
    [[nodiscard]] std::string displayText(countdown::DisplayItem item) const override;
    void setDisplayText(countdown::DisplayItem item, const std::string& text) override;
    [[nodiscard]] bool buttonVisible(countdown::Button button) const override;
    void setButtonVisible(countdown::Button button, bool visible) override;
    [[nodiscard]] bool timerOn() const override;
    void setTimerOn(bool on) override;
    [[nodiscard]] std::string applicationTitle() const override;
    void setApplicationTitle(const std::string& title) override;

    // countdown::Effects
    void showSetOneMessage() override;
    void showTimeUpWindow() override;
    void playSound(const std::string& fileName) override;

    // window::Presence
    void showProgress(std::optional<double> share) override;
    void showTrayWords(const std::string& words) override;
    [[nodiscard]] std::int64_t wallClockMs() const override;
    [[nodiscard]] countdown::TrayEnd localEnd(std::int64_t nowMs, std::int64_t endMs) const override;

    // The controls, named as the window was designed.
    QGroupBox* const GroupBox1;
    QRadioButton* const RadioButton1;
    QRadioButton* const RadioButton2;
    QRadioButton* const RadioButton3;
    widgets::TSpinEdit* const SpinEdit1;
    widgets::TSpinEdit* const SpinEdit2;
    widgets::TSpinEdit* const SpinEdit3;
    widgets::TSpinEdit* const SpinEdit4;
    widgets::TSpinEdit* const SpinEdit5;
    widgets::TSpinEdit* const SpinEdit6;
    widgets::TSpinEdit* const SpinEdit7;
    widgets::TSpinEdit* const SpinEdit8;
    widgets::TSpinEdit* const SpinEdit9;
    QLabel* const Label2;
    QLabel* const Label3;
    QLabel* const Label4;
    QLabel* const Label1;
    QLabel* const Label12;
    QLabel* const Label13;
    QLabel* const Label14;
    QLabel* const Label15;
    QLabel* const Label16;
    QCheckBox* const CheckBox1;
    QPushButton* const Button1;
    QPushButton* const Button2;
    QPushButton* const Button3;
    QPushButton* const Button4;
    QFrame* const Panel1;
    QLabel* const Label11;
    QLabel* const Label5;
    QLabel* const Label8;
    QLabel* const Label6;
    QLabel* const Label9;
    QLabel* const Label7;
    QLabel* const Label10;
    QTimer* const Timer1;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Names, captions, places, accessible names and the Tab chain, from the table.
    void buildFromTable();
    [[nodiscard]] QWidget* controlNamed(std::string_view name);
    [[nodiscard]] QRadioButton* selector(int preset) const;
    [[nodiscard]] QLabel* displayLabel(countdown::DisplayItem item) const;
    [[nodiscard]] QPushButton* button(countdown::Button button) const;
    [[nodiscard]] bool inPresetField(const QWidget* widget) const;
    void updateTabStops();
    void updateAccessibleTime();

    desktop::DesktopPresence& presence_;
    sound::Sound* const sound_;
    std::array<widgets::TSpinEdit*, 9> fields_;
    QPointer<QWidget> timeUpWindow_;
    window::Handlers handlers_;
    // START or STOP, to take the focus when shown: the other one of the two
    // hid while it had it.
    QPointer<QPushButton> focusWhenShown_;
};

} // namespace kachirin::kachirin102
