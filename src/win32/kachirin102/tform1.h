#pragma once

#include "base/fonts.h"
#include "base/window_base.h"
#include "countdown/effects.h"
#include "countdown/panel.h"
#include "preset_field.h"
#include "tick_schedule.h"
#include "window/handlers.h"
#include "window/presence.h"

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace kachirin::win32 {

class ApplicationWindow;
class ChimePlayer;
class TForm2;

// The main window. It holds the whole timer panel in its standard controls
// and hands them to the countdown operations as they stand: nothing is copied
// aside. The keyboard is its own (no dialog manager): the Tab order, the
// access keys with Alt anywhere and alone outside a preset field, Enter on a
// button, and the focus on REPEAT at the first activation.
class TForm1 final : public WindowBase,
                     public countdown::Panel,
                     public countdown::Effects,
                     public window::Presence {
public:
    // How Timer1 asks the system for its timer message; SetTimer unless a
    // test gives another. A result of 0 is no timer.
    using TimerRequest = std::function<UINT_PTR(HWND, UINT_PTR, UINT)>;

    // Throws std::system_error when the window or a control cannot be made.
    TForm1(ApplicationWindow& application, TForm2& notice, ChimePlayer& chime);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    TForm1(TForm1&&) = delete;
    TForm1& operator=(TForm1&&) = delete;

    // Shown centred on the screen at its first showing.
    void show();
    // The keyboard's messages of this window, before they are translated;
    // true when taken.
    [[nodiscard]] bool preTranslate(const MSG& message);
    void setTimerRequest(TimerRequest request);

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

    // The remaining time as one phrase, the display's accessible name.
    [[nodiscard]] std::wstring remainingPhrase() const;
    [[nodiscard]] PresetField& field(int index) const;

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The controls, named as the window was designed.
    HWND GroupBox1 = nullptr;
    HWND RadioButton1 = nullptr;
    HWND RadioButton2 = nullptr;
    HWND RadioButton3 = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND Label4 = nullptr;
    HWND Label12 = nullptr;
    HWND Label13 = nullptr;
    HWND Label14 = nullptr;
    HWND Label15 = nullptr;
    HWND Label16 = nullptr;
    HWND CheckBox1 = nullptr;
    HWND Button1 = nullptr;
    HWND Button2 = nullptr;
    HWND Button3 = nullptr;
    HWND Button4 = nullptr;
    HWND Panel1 = nullptr;
    HWND Label11 = nullptr;
    HWND Label5 = nullptr;
    HWND Label8 = nullptr;
    HWND Label6 = nullptr;
    HWND Label9 = nullptr;
    HWND Label7 = nullptr;
    HWND Label10 = nullptr;

private:
    void build();
    // Places the controls from the table at the window's DPI.
    void layOut() override;
    // The control of that name in the table; a preset field's edit.
    [[nodiscard]] HWND controlNamed(std::string_view name) const;
    [[nodiscard]] HWND nextTabStop(HWND from, bool backwards) const;
    void moveNextTabStop(HWND from, bool backwards);
    // Up, Down, Left and Right on a selector; true when taken.
    [[nodiscard]] bool moveInSelectorGroup(HWND from, WPARAM key);
    [[nodiscard]] HWND replacementOf(HWND hidden) const;
    // The control that had the focus, hidden since: the focus goes on to its replacement.
    void handOnFocus(HWND had);
    void refocusIfHidden();
    [[nodiscard]] bool accessKey(wchar_t key);
    [[nodiscard]] bool inPresetField(HWND window) const;
    [[nodiscard]] HWND chosenInsteadOfSelector(HWND window) const;
    [[nodiscard]] HWND selector(int preset) const;
    [[nodiscard]] HWND displayLabel(countdown::DisplayItem item) const;
    [[nodiscard]] HWND button(countdown::Button which) const;
    void updateTabStops();
    void onTimerMessage();
    void armTimer(std::int64_t delayMs);
    void runHandler(void (TForm1::*handler)());
    void pressButton(HWND pressed);
    LRESULT colour(HDC dc, HWND control);
    static LRESULT CALLBACK containerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                               UINT_PTR id, DWORD_PTR self);

    ApplicationWindow& application_;
    TForm2& notice_;
    ChimePlayer& chime_;
    std::array<std::unique_ptr<PresetField>, 9> fields_;
    Font font_;
    Font displayFont_;
    HBRUSH black_ = nullptr;
    TickSchedule schedule_;
    TimerRequest timerRequest_;
    bool timerOn_ = false;
    bool activated_ = false;
    bool centred_ = false;
    HWND lastFocus_ = nullptr;
    window::Handlers handlers_;
};

} // namespace kachirin::win32
