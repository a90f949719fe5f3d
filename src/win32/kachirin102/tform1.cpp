/*
 * Builds the main window and turns its messages into calls on the layer's handlers. The
 * constructor makes the window, then its controls without size, and layOut gives them fonts and
 * places at the window's DPI. Messages from controls inside GroupBox1 and Panel1 reach
 * containerProcedure first, which sends them on to handle; from there a click goes through
 * pressButton to runHandler, and a timer message goes through onTimer1 to the same runHandler. An
 * exception from a handler ends there in a failure box, so it does not leave the window procedure.
 */
#include "tform1.h"

#include "accessibility/named_accessible.h"
#include "base/failure_box.h"
#include "base/messages.h"
#include "base/wide.h"
#include "countdown/rules.h"
#include "countdown/texts.h"
#include "desktop/application_window.h"
#include "kachirin102m/tform2.h"
#include "sound/chime_player.h"
#include "window/controls.h"

#include <algorithm>
#include <commctrl.h>
#include <system_error>
#include <utility>

namespace kachirin::win32 {

namespace {

constexpr const wchar_t* kClassName = L"KachirinTForm1";
// Creation and AdjustWindowRectExForDpi in layOut must use the same styles, or the client area
// would not come out at the table's size. WS_CLIPCHILDREN keeps the window's own erasing off the
// controls.
constexpr DWORD kStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
// A subclass is known by window, procedure and id together, so GroupBox1 and Panel1 can share this
// id.
constexpr UINT_PTR kContainerSubclass = 2;

// Makes a child without place or size; layOut gives it both, so a control missing from the table
// would stay invisible at 0 by 0.
HWND control(const wchar_t* kind, const wchar_t* text, DWORD style, HWND parent)
{
    HWND made = CreateWindowExW(0, kind, text, WS_CHILD | style, 0, 0, 0, 0, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (made == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "main window control");
    return made;
}

HWND label(const wchar_t* text, HWND parent)
{
    return control(L"STATIC", text, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, parent);
}

HWND display(const wchar_t* text, HWND parent)
{
    return control(L"STATIC", text, WS_VISIBLE | SS_CENTER | SS_NOPREFIX, parent);
}

// The caption of the table's control of that name.
std::wstring caption(std::string_view name)
{
    return widen(window::controlNamed(window::mainWindowControls(), name).caption);
}

// A role other than these two gives 0, which is no MSAA role.
long roleOf(window::Role role)
{
    return role == window::Role::StatusBar  ? ROLE_SYSTEM_STATUSBAR
           : role == window::Role::Grouping ? ROLE_SYSTEM_GROUPING
                                            : 0;
}

// Compares processes, not windows, so a message box or the time-up window in front counts as ours
// too. With no foreground window, as while activation passes from one window to another, the
// answer is false.
bool foregroundIsOurs()
{
    HWND front = GetForegroundWindow();
    if (front == nullptr)
        return false;
    // Stays 0 if the window has gone in the meantime; our own process id is not 0, so the
    // comparison then fails as it should.
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    return process == GetCurrentProcessId();
}

} // namespace

// timer1_ is given this object before the window exists. That works because Timer1 keeps only the
// reference and asks for window() when it arms. The header declares timer1_ before panel_, and
// panel_ before keyboard_ and handlers_, so each is built before the member that takes it.
TForm1::TForm1(ApplicationWindow& application, TForm2& notice, ChimePlayer& chime)
    : WindowBase(Dpi::LaysOut), application_(application), notice_(notice), chime_(chime), timer1_(*this),
      panel_(*this, timer1_, application),
      keyboard_(*this, panel_, [this](HWND pressed) { pressButton(pressed); }),
      handlers_(panel_, *this, application)
{
    if (!registerClass(kClassName, GetSysColorBrush(COLOR_BTNFACE), true))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "main window class");
    // The style is not a child's, so the application window becomes the owner, not the parent. The
    // size of 0 by 0 lasts only until layOut.
    window_ = create(kExStyle, kClassName, caption("Form1").c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                     0, application.window());
    if (window_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "main window");
    Form1 = window_;
    black_ = CreateSolidBrush(RGB(0, 0, 0));
    build();
    // Read from the window itself, and before layOut, which scales by dpi_ throughout.
    dpi_ = GetDpiForWindow(window_);
    layOut();
    application_.setMainWindow(window_);
    notice_.setMainWindow(window_);
}

// The window is destroyed while this object is still whole, so handle can still take WM_DESTROY.
// The timer is off by then, and setOn(false) there returns at once. The brush goes last, when no
// display can be painted with it.
TForm1::~TForm1()
{
    if (window_ != nullptr) {
        timer1_.setOn(false);
        DestroyWindow(window_);
    }
    if (black_ != nullptr)
        DeleteObject(black_);
}

// Each container is made before the controls inside it, since they need its handle as their
// parent.
void TForm1::build()
{
    GroupBox1 = control(L"BUTTON", L"", WS_VISIBLE | WS_TABSTOP | BS_GROUPBOX | WS_CLIPSIBLINGS, window_);
    // Lets dialog-style keyboard navigation go down into the box's children. It is added
    // afterwards because control() passes no extended style.
    SetWindowLongPtrW(GroupBox1, GWL_EXSTYLE,
                      GetWindowLongPtrW(GroupBox1, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    // The standard BUTTON procedure would not pass the children's messages on to the window. The
    // last argument brings this object to the static procedure.
    SetWindowSubclass(GroupBox1, containerProcedure, kContainerSubclass, reinterpret_cast<DWORD_PTR>(this));
    // BS_RADIOBUTTON is not the automatic kind: a click only reports itself, and handle answers by
    // calling setSelectorFlag.
    RadioButton1 =
        control(L"BUTTON", caption("RadioButton1").c_str(), WS_VISIBLE | BS_RADIOBUTTON, GroupBox1);
    RadioButton2 =
        control(L"BUTTON", caption("RadioButton2").c_str(), WS_VISIBLE | BS_RADIOBUTTON, GroupBox1);
    RadioButton3 =
        control(L"BUTTON", caption("RadioButton3").c_str(), WS_VISIBLE | BS_RADIOBUTTON, GroupBox1);
    // Each row: the hours field, 時間, the minutes field, 分, the seconds field, 秒.
    const std::array<std::pair<std::string_view, HWND*>, 9> units{{{"Label2", &Label2},
                                                                   {"Label3", &Label3},
                                                                   {"Label4", &Label4},
                                                                   {"Label1", &Label1},
                                                                   {"Label12", &Label12},
                                                                   {"Label13", &Label13},
                                                                   {"Label14", &Label14},
                                                                   {"Label15", &Label15},
                                                                   {"Label16", &Label16}}};
    // Index runs along the rows, three fields to each: 0 is the first row's hours with Label2, and
    // 3 the second row's hours with Label1. The at() calls throw if kFieldCount ever outgrows the
    // nine units.
    for (int index = 0; index < countdown::kFieldCount; ++index) {
        fields.at(static_cast<std::size_t>(index)) =
            std::make_unique<PresetField>(panel_, index, GroupBox1, window_);
        const auto& [name, unit] = units.at(static_cast<std::size_t>(index));
        *unit = label(caption(name).c_str(), GroupBox1);
    }
    CheckBox1 =
        control(L"BUTTON", caption("CheckBox1").c_str(), WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, window_);
    Button1 =
        control(L"BUTTON", caption("Button1").c_str(), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, window_);
    // Made without WS_VISIBLE, so the stop button is hidden at first, and pressButton ignores it
    // until it is shown.
    Button2 = control(L"BUTTON", caption("Button2").c_str(), WS_TABSTOP | BS_PUSHBUTTON, window_);
    Button3 =
        control(L"BUTTON", caption("Button3").c_str(), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, window_);
    Button4 =
        control(L"BUTTON", caption("Button4").c_str(), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, window_);
    Panel1 = control(L"STATIC", L"", WS_VISIBLE | SS_NOTIFY, window_);
    SetWindowSubclass(Panel1, containerProcedure, kContainerSubclass, reinterpret_cast<DWORD_PTR>(this));
    Label11 = label(caption("Label11").c_str(), Panel1);
    Label5 = display(caption("Label5").c_str(), Panel1);
    Label8 = label(caption("Label8").c_str(), Panel1);
    Label6 = display(caption("Label6").c_str(), Panel1);
    Label9 = label(caption("Label9").c_str(), Panel1);
    Label7 = display(caption("Label7").c_str(), Panel1);
    Label10 = label(caption("Label10").c_str(), Panel1);
    // The first preset is chosen once the fields and the display exist.
    panel_.setSelectorFlag(1, true);
    // Underlined access keys and the focus rectangle from the start, as in a dialog.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
}

void TForm1::layOut()
{
#ifndef KACHIRIN_LEAVE_OUT_FONTS
    // The fonts come first, because fitText below measures with font_.
    font_ = designFont(dpi_);
    displayFont_ = displayFont(dpi_);
#endif
    const auto s = [this](int pixels) { return scaled(pixels, dpi_); };
    const auto place = [&s](HWND window, int left, int top, int width, int height) {
        MoveWindow(window, s(left), s(top), s(width), s(height), TRUE);
    };
    // Only the position is scaled. The size is measured in a font already made for this DPI, so
    // scaling it again would make the label too large.
    const auto fitText = [this, &s](HWND window, int left, int top) {
        HDC dc = GetDC(window);
        const HGDIOBJ old = SelectObject(dc, font_.get());
        const std::wstring text = windowText(window);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        // The earlier font goes back before the DC is released, so font_ is not left selected in
        // it.
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        MoveWindow(window, s(left), s(top), size.cx, size.cy, TRUE);
    };
#ifndef KACHIRIN_LEAVE_OUT_FONTS
    // EnumChildWindows also visits children of children, so the labels in GroupBox1 and Panel1 get
    // the font as well. The callback must return TRUE, or the walk would stop there.
    EnumChildWindows(
        window_,
        [](HWND child, LPARAM font) {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(font_.get()));
    // Must follow the walk above, which has just given these three the ordinary font.
    for (HWND digits : {Label5, Label6, Label7})
        SendMessageW(digits, WM_SETFONT, reinterpret_cast<WPARAM>(displayFont_.get()), FALSE);
#endif

    // The table drives the placing. The form's own entry is passed over here and used below for
    // the client size; preset fields place themselves from values already scaled.
    for (const window::Control& item : window::mainWindowControls()) {
        const window::Rect& at = item.rect;
        if (item.kind == window::Kind::Window)
            continue;
        if (item.kind == window::Kind::PresetField)
            field(item.field).place(s(at.left), s(at.top), s(at.width), s(at.height));
        else if (item.kind == window::Kind::UnitLabel)
            fitText(controlNamed(item.name), at.left, at.top);
        else
            place(controlNamed(item.name), at.left, at.top, at.width, at.height);
    }

    const window::Rect client = window::controlNamed(window::mainWindowControls(), "Form1").rect;
    // Adjusting pushes left and top below zero, hence the subtractions. If the frame took 8 pixels
    // at the sides and bottom and 31 at the top, a client of 400 by 300 would become {-8, -31,
    // 408, 308}, a window of 416 by 339.
    RECT outer{0, 0, s(client.width), s(client.height)};
    AdjustWindowRectExForDpi(&outer, kStyle, FALSE, kExStyle, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::show()
{
    // Only the first showing centres the window; later ones leave it where the user has put it.
    if (!centred_) {
        centred_ = true;
        RECT outer{};
        GetWindowRect(window_, &outer);
        MONITORINFO monitor{};
        // GetMonitorInfoW fails unless the size is filled in first.
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& screen = monitor.rcMonitor;
        // On a monitor from 1920 to 3840, a window 400 wide goes to 1920 + (1920 - 400) / 2 =
        // 2680. One 2000 wide would give -40; the max makes that 0, so its left edge stays on the
        // screen.
        const LONG left =
            screen.left + std::max(0L, (screen.right - screen.left - (outer.right - outer.left)) / 2);
        const LONG top =
            screen.top + std::max(0L, (screen.bottom - screen.top - (outer.bottom - outer.top)) / 2);
        SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        handlers_.showTrayWords();
    }
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

// ---------------------------------------------------------------- handlers

void TForm1::runHandler(void (window::Handlers::*handler)())
{
    // Taken before the handler runs, because hiding a button can move the focus, and the check at
    // the end needs the window that had it.
    HWND had = GetFocus();
    try {
        (handlers_.*handler)();
    } catch (...) {
        // The handler ends where it failed; the box says why, the timer keeps its state.
        showFailureBox(window_, application_.title(), std::current_exception());
    }
    // A button hidden while it had the focus hands it on, once the press
    // that hid it is over. Nothing is posted when it is still shown, as at
    // nearly every tick: the posted message would wake the program again.
    if (had != nullptr && IsWindowVisible(had) == FALSE)
        PostMessageW(window_, kRefocusMessage, reinterpret_cast<WPARAM>(had), 0);
}

// Reached from BN_CLICKED in handle and from keyboard_ through the callback given in the
// constructor, so both kinds of press pass the same check.
void TForm1::pressButton(HWND pressed)
{
    // Button1Click to Button4Click: each button's handler is the layer's.
    const std::array<std::pair<HWND, void (window::Handlers::*)()>, 4> clicks{{
        {Button1, &window::Handlers::start},
        {Button2, &window::Handlers::stop},
        {Button3, &window::Handlers::reset},
        {Button4, &window::Handlers::clear},
    }};
    // A press can arrive for a button that is not shown; its handler must not run then.
    if (IsWindowVisible(pressed) == FALSE)
        return;
    for (const auto& [button, click] : clicks)
        if (button == pressed)
            runHandler(click);
}

// ---------------------------------------------------------------- Timer1

void TForm1::onTimer1()
{
    // Stays false for a message that came too early, or after the timer was switched off, and then
    // no handler runs.
    bool due = false;
    try {
        due = timer1_.fire();
    } catch (...) {
        // With the timer gone the countdown has stopped: the window says so
        // before the box tells why.
        const std::exception_ptr failure = std::current_exception();
        // Taken before the switch to stopped, which may hide the button that has the focus.
        HWND had = GetFocus();
        countdown::switchToStopped(panel_);
        handlers_.after(countdown::Operation::Stop);
        // Handed on at once, not posted as in runHandler, so that the focus is in place before the
        // box opens.
        keyboard_.handOnFocus(had);
        showFailureBox(window_, application_.title(), failure);
        return;
    }
    // Timer1Timer
    if (due)
        runHandler(&window::Handlers::tick);
}

// ---------------------------------------------------------------- effects

void TForm1::showSetOneMessage()
{
    // The box is modal: the handler that asked for it waits here until it is closed, while the
    // box's own loop goes on delivering this window's messages.
    MessageBoxW(window_, widen(countdown::kSetOneMessage).c_str(), widen(countdown::kErrorTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

void TForm1::showTimeUpWindow()
{
    // With the keyboard when the user is in this program; over another
    // program without taking a keystroke, the task-bar button flashing.
    const bool ours = foregroundIsOurs();
    notice_.present(ours);
    if (!ours)
        application_.flashUntilActive();
    // Sent after the window is up, so that a screen reader can announce it even when it did not
    // take the keyboard.
    NotifyWinEvent(EVENT_SYSTEM_ALERT, notice_.window(), OBJID_CLIENT, CHILDID_SELF);
}

void TForm1::playSound(const std::string& fileName)
{
    chime_.play(fileName);
}

// ---------------------------------------------------------------- messages

LRESULT TForm1::colour(HDC dc, HWND control)
{
    // The text's background colour and the returned brush must match, or the digits would stand on
    // patches of another colour. Windows does not free the brush, so one black_ serves for the
    // form's whole life.
    if (control == Label5 || control == Label6 || control == Label7) {
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<LRESULT>(black_);
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT CALLBACK TForm1::containerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self)
{
    // The pointer build passed to SetWindowSubclass.
    auto* form = reinterpret_cast<TForm1*>(self);
    try {
        switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            // What the controls inside tell their parent is the window's.
            return SendMessageW(form->window_, message, wParam, lParam);
        case WM_GETOBJECT:
            // Object ids are 32-bit and negative, and the upper half of a 64-bit lParam may not
            // carry the sign, so only the lower half is compared.
            if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
                // The display is named as it changes; the preset box by its words.
                const window::Control& item = window::controlNamed(
                    window::mainWindowControls(), window == form->Panel1 ? "Panel1" : "GroupBox1");
                const std::wstring name = widen(item.accessibleName);
                // Panel1's name is a call, so each query gets the time remaining at that moment;
                // GroupBox1's is a fixed copy, which does not depend on this scope.
                const LRESULT answer =
                    window == form->Panel1
                        ? NamedAccessible::answer(
                              window, wParam, [form] { return form->panel_.remainingPhrase(); },
                              roleOf(item.role))
                        : NamedAccessible::answer(
                              window, wParam, [name] { return name; }, roleOf(item.role));
                // An answer of 0 falls through to the standard procedure, which gives its own
                // accessible object.
                if (answer != 0)
                    return answer;
            }
            break;
        case WM_ERASEBKGND:
            // The group box draws its frame alone; what lies inside is the window's face.
            if (window == form->GroupBox1) {
                RECT area{};
                GetClientRect(window, &area);
                FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
                // Nonzero tells the system that the background is done.
                return 1;
            }
            break;
        case WM_PAINT:
            if (window == form->Panel1) {
                PAINTSTRUCT paint{};
                // Replaces the static's own painting. BeginPaint marks the area as painted;
                // without it WM_PAINT would keep coming back.
                HDC dc = BeginPaint(window, &paint);
                RECT area{};
                GetClientRect(window, &area);
                FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
                DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
                EndPaint(window, &paint);
                return 0;
            }
            break;
        default:
            break;
        }
    } catch (...) {
        // Nothing leaves a window procedure; the system's handling stands.
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks leaves it to DefWindowProcW as
// well.
LRESULT TForm1::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const auto from = reinterpret_cast<HWND>(lParam);
        if (HIWORD(wParam) == EN_CHANGE && from != nullptr) {
            for (const std::unique_ptr<PresetField>& field : fields)
                if (field->edit() == from)
                    field->textChanged();
            return 0;
        }
        // BN_CLICKED is 0, and so is the high word of a menu command; only the control's handle
        // tells the two apart.
        if (HIWORD(wParam) != BN_CLICKED || from == nullptr)
            break;
        if (isButton(from))
            pressButton(from);
        else if (isSelector(from))
            panel_.setSelectorFlag(from == RadioButton1 ? 1 : from == RadioButton2 ? 2 : 3, true);
        return 0;
    }
    case WM_NOTIFY: {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        LRESULT result = 0;
        // The first field that knows the notification as its own ends the search, and its result
        // goes back to the sender as the message's answer.
        for (const std::unique_ptr<PresetField>& field : fields)
            if (field->spinPressed(*notice, result))
                return result;
        break;
    }
    case WM_TIMER:
        if (wParam == kTimer1Id) {
            onTimer1();
            return 0;
        }
        break;
    // Posted by runHandler, with the window that had the focus in wParam.
    case kRefocusMessage:
        keyboard_.handOnFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    // Returns without DefWindowProcW, which would set the focus to the form itself and undo what
    // keyboard_ has done.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            keyboard_.deactivated();
        else
            keyboard_.activated();
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam != FALSE)
            application_.stopFlashing();
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam for itself: 0xF022 & 0xFFF0 gives 0xF020,
        // which is SC_MINIMIZE. The application window is minimized in place of this one.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            application_.minimize();
            return 0;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // The handle is still valid during WM_DESTROY, so the timer can be killed here, before the
        // quit message ends the message loop.
        timer1_.setOn(false);
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kachirin::win32
