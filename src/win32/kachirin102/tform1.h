#pragma once

#include "base/fonts.h"
#include "base/window_base.h"
#include "countdown/effects.h"
#include "main_controls.h"
#include "main_keyboard.h"
#include "panel_controls.h"
#include "timer1.h"
#include "window/handlers.h"

#include <windows.h>

#include <string>

namespace kachirin::win32 {

class ApplicationWindow;
class ChimePlayer;
class TForm2;

// The main window: it makes its standard controls from the window layer's
// table, holds the whole timer panel in them (PanelControls), runs the
// buttons and Timer1 through the layer's handlers, and takes its keyboard
// before translation (MainKeyboard). The progress and the tray words go to
// the application window.
class TForm1 final : public WindowBase, public MainControls, public countdown::Effects {
public:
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
    [[nodiscard]] bool preTranslate(const MSG& message) { return keyboard_.preTranslate(message); }

    [[nodiscard]] PanelControls& panel() { return panel_; }
    [[nodiscard]] const PanelControls& panel() const { return panel_; }
    [[nodiscard]] Timer1& timer1() { return timer1_; }

    // countdown::Effects
    void showSetOneMessage() override;
    void showTimeUpWindow() override;
    void playSound(const std::string& fileName) override;

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void build();
    // Places the controls from the table at the window's DPI.
    void layOut() override;
    void onTimer1();
    void runHandler(void (window::Handlers::*handler)());
    // A shown button pressed: its click handler (Button1Click: START, and so on).
    void pressButton(HWND pressed);
    LRESULT colour(HDC dc, HWND control);
    static LRESULT CALLBACK containerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                               UINT_PTR id, DWORD_PTR self);

    ApplicationWindow& application_;
    TForm2& notice_;
    ChimePlayer& chime_;
    Font font_;
    Font displayFont_;
    HBRUSH black_ = nullptr;
    bool centred_ = false;
    Timer1 timer1_;
    PanelControls panel_;
    MainKeyboard keyboard_;
    window::Handlers handlers_;
};

} // namespace kachirin::win32
