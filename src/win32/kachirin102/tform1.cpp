#include "tform1.h"

#include "accessibility/named_accessible.h"
#include "base/failure_box.h"
#include "base/local_end.h"
#include "base/messages.h"
#include "base/wide.h"
#include "countdown/rules.h"
#include "countdown/texts.h"
#include "desktop/application_window.h"
#include "kachirin102m/tform2.h"
#include "sound/chime_player.h"
#include "window/controls.h"

#include <algorithm>
#include <chrono>
#include <commctrl.h>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace kachirin::win32 {

namespace {

constexpr const wchar_t* kClassName = L"KachirinTForm1";
constexpr DWORD kStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;
constexpr UINT_PTR kContainerSubclass = 2;

std::int64_t monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::wstring windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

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

long roleOf(window::Role role)
{
    return role == window::Role::StatusBar  ? ROLE_SYSTEM_STATUSBAR
           : role == window::Role::Grouping ? ROLE_SYSTEM_GROUPING
                                            : 0;
}

bool foregroundIsOurs()
{
    HWND front = GetForegroundWindow();
    if (front == nullptr)
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    return process == GetCurrentProcessId();
}

} // namespace

TForm1::TForm1(ApplicationWindow& application, TForm2& notice, ChimePlayer& chime)
    : WindowBase(Dpi::LaysOut), application_(application), notice_(notice), chime_(chime),
      timerRequest_(
          [](HWND window, UINT_PTR id, UINT delay) { return SetTimer(window, id, delay, nullptr); }),
      handlers_(*this, *this, *this)
{
    if (!registerClass(kClassName, GetSysColorBrush(COLOR_BTNFACE), true))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "main window class");
    window_ = create(kExStyle, kClassName, caption("Form1").c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                     0, application.window());
    if (window_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "main window");
    black_ = CreateSolidBrush(RGB(0, 0, 0));
    build();
    dpi_ = GetDpiForWindow(window_);
    layOut();
    application_.setMainWindow(window_);
    notice_.setMainWindow(window_);
}

TForm1::~TForm1()
{
    if (window_ != nullptr) {
        KillTimer(window_, kTimer1Id);
        DestroyWindow(window_);
    }
    if (black_ != nullptr)
        DeleteObject(black_);
}

void TForm1::build()
{
    GroupBox1 = control(L"BUTTON", L"", WS_VISIBLE | WS_TABSTOP | BS_GROUPBOX | WS_CLIPSIBLINGS, window_);
    SetWindowLongPtrW(GroupBox1, GWL_EXSTYLE,
                      GetWindowLongPtrW(GroupBox1, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    SetWindowSubclass(GroupBox1, containerProcedure, kContainerSubclass, reinterpret_cast<DWORD_PTR>(this));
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
    for (int index = 0; index < countdown::kFieldCount; ++index) {
        fields_.at(static_cast<std::size_t>(index)) =
            std::make_unique<PresetField>(*this, index, GroupBox1, window_);
        const auto& [name, unit] = units.at(static_cast<std::size_t>(index));
        *unit = label(caption(name).c_str(), GroupBox1);
    }
    CheckBox1 =
        control(L"BUTTON", caption("CheckBox1").c_str(), WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, window_);
    Button1 =
        control(L"BUTTON", caption("Button1").c_str(), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, window_);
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
    setSelectorFlag(1, true);
    // Underlined access keys and the focus rectangle from the start, as in a dialog.
    SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
}

void TForm1::layOut()
{
#ifndef KACHIRIN_LEAVE_OUT_FONTS
    font_ = designFont(dpi_);
    displayFont_ = displayFont(dpi_);
#endif
    const auto s = [this](int pixels) { return scaled(pixels, dpi_); };
    const auto place = [&s](HWND window, int left, int top, int width, int height) {
        MoveWindow(window, s(left), s(top), s(width), s(height), TRUE);
    };
    const auto fitText = [this, &s](HWND window, int left, int top) {
        HDC dc = GetDC(window);
        const HGDIOBJ old = SelectObject(dc, font_.get());
        const std::wstring text = windowText(window);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        MoveWindow(window, s(left), s(top), size.cx, size.cy, TRUE);
    };
#ifndef KACHIRIN_LEAVE_OUT_FONTS
    EnumChildWindows(
        window_,
        [](HWND child, LPARAM font) {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(font_.get()));
    for (HWND digits : {Label5, Label6, Label7})
        SendMessageW(digits, WM_SETFONT, reinterpret_cast<WPARAM>(displayFont_.get()), FALSE);
#endif

    for (const window::Control& item : window::mainWindowControls()) {
        const window::Rect& at = item.rect;
        if (item.kind == window::Kind::Window)
            continue;
        if (item.kind == window::Kind::PresetField)
            fields_.at(static_cast<std::size_t>(item.field))
                ->place(s(at.left), s(at.top), s(at.width), s(at.height));
        else if (item.kind == window::Kind::UnitLabel)
            fitText(controlNamed(item.name), at.left, at.top);
        else
            place(controlNamed(item.name), at.left, at.top, at.width, at.height);
    }

    const window::Rect client = window::controlNamed(window::mainWindowControls(), "Form1").rect;
    RECT outer{0, 0, s(client.width), s(client.height)};
    AdjustWindowRectExForDpi(&outer, kStyle, FALSE, kExStyle, dpi_);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void TForm1::show()
{
    if (!centred_) {
        centred_ = true;
        RECT outer{};
        GetWindowRect(window_, &outer);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& screen = monitor.rcMonitor;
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

void TForm1::setTimerRequest(TimerRequest request)
{
    timerRequest_ = std::move(request);
}

PresetField& TForm1::field(int index) const
{
    return *fields_.at(static_cast<std::size_t>(index));
}

bool TForm1::inPresetField(HWND window) const
{
    return std::any_of(fields_.begin(), fields_.end(), [window](const std::unique_ptr<PresetField>& field) {
        return field->edit() == window;
    });
}

// ---------------------------------------------------------------- keyboard

bool TForm1::preTranslate(const MSG& message)
{
    if (message.hwnd != window_ && IsChild(window_, message.hwnd) == FALSE)
        return false;
    switch (message.message) {
    case WM_KEYDOWN:
        // The keys' state asked for only here: every other message (a tick, a
        // caret's blink) would pay for it, a round trip to the server under Wine.
        if (message.wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
            moveNextTabStop(GetFocus(), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return true;
        }
        if (moveInSelectorGroup(GetFocus(), message.wParam))
            return true;
        if (message.wParam == VK_RETURN && (message.lParam & (1L << 30)) == 0) {
            HWND focus = GetFocus();
            if (focus == Button1 || focus == Button2 || focus == Button3 || focus == Button4) {
                pressButton(focus);
                return true;
            }
        }
        return false;
    case WM_SYSCHAR:
        return accessKey(static_cast<wchar_t>(message.wParam));
    case WM_CHAR:
        // Alone, a letter is an access key outside the preset fields; in
        // one it goes to the field's key filter.
        if (inPresetField(GetFocus()))
            return false;
        return accessKey(static_cast<wchar_t>(message.wParam));
    default:
        return false;
    }
}

bool TForm1::accessKey(wchar_t key)
{
    const auto shown = [](HWND window) { return IsWindowVisible(window) != FALSE; };
    switch (towupper(key)) {
    case L'P':
        SetFocus(CheckBox1);
        SendMessageW(CheckBox1, BM_SETCHECK, repeat() ? BST_UNCHECKED : BST_CHECKED, 0);
        return true;
    case L'S':
        if (shown(Button1)) {
            runHandler(&TForm1::Button1Click);
            return true;
        }
        if (shown(Button2)) {
            runHandler(&TForm1::Button2Click);
            return true;
        }
        return false;
    case L'R':
        if (!shown(Button3))
            return false;
        runHandler(&TForm1::Button3Click);
        return true;
    case L'C':
        if (!shown(Button4))
            return false;
        runHandler(&TForm1::Button4Click);
        return true;
    default:
        return false;
    }
}

bool TForm1::moveInSelectorGroup(HWND from, WPARAM key)
{
    const std::array<HWND, 3> selectors{RadioButton1, RadioButton2, RadioButton3};
    const auto at = std::find(selectors.begin(), selectors.end(), from);
    if (at == selectors.end())
        return false;
    int step = 0;
    if (key == VK_DOWN || key == VK_RIGHT)
        step = 1;
    else if (key == VK_UP || key == VK_LEFT)
        step = -1;
    else
        return false;
    // As a dialog's radio group: the next selector round the group takes
    // the focus and is chosen.
    const int preset = static_cast<int>((at - selectors.begin() + step + 3) % 3) + 1;
    SetFocus(selector(preset));
    setSelectorFlag(preset, true);
    return true;
}

HWND TForm1::controlNamed(std::string_view name) const
{
    const window::Control& item = window::controlNamed(window::mainWindowControls(), name);
    if (item.kind == window::Kind::PresetField)
        return fields_.at(static_cast<std::size_t>(item.field))->edit();
    const std::array<std::pair<std::string_view, HWND>, 26> named{{
        {"Form1", window_},
        {"GroupBox1", GroupBox1},
        {"RadioButton1", RadioButton1},
        {"RadioButton2", RadioButton2},
        {"RadioButton3", RadioButton3},
        {"Label1", Label1},
        {"Label2", Label2},
        {"Label3", Label3},
        {"Label4", Label4},
        {"Label12", Label12},
        {"Label13", Label13},
        {"Label14", Label14},
        {"Label15", Label15},
        {"Label16", Label16},
        {"CheckBox1", CheckBox1},
        {"Button1", Button1},
        {"Button2", Button2},
        {"Button3", Button3},
        {"Button4", Button4},
        {"Panel1", Panel1},
        {"Label11", Label11},
        {"Label5", Label5},
        {"Label8", Label8},
        {"Label6", Label6},
        {"Label9", Label9},
        {"Label7", Label7},
    }};
    for (const auto& [known, window] : named)
        if (known == name)
            return window;
    return nullptr;
}

HWND TForm1::nextTabStop(HWND from, bool backwards) const
{
    std::vector<HWND> order;
    for (const window::Control* stop : window::tabChain(window::mainWindowControls()))
        order.push_back(controlNamed(stop->name));
    const auto isStop = [this, from](HWND window) {
        if (IsWindowVisible(window) == FALSE)
            return false;
        // Only the checked selector is a tab stop.
        if (window == RadioButton1 || window == RadioButton2 || window == RadioButton3)
            return SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED && window != from;
        return true;
    };
    const auto at = std::find(order.begin(), order.end(), from);
    const std::size_t count = order.size();
    std::size_t index =
        at == order.end() ? (backwards ? 0 : count - 1) : static_cast<std::size_t>(at - order.begin());
    for (std::size_t step = 0; step < count; ++step) {
        index = backwards ? (index + count - 1) % count : (index + 1) % count;
        if (isStop(order.at(index)))
            return order.at(index);
    }
    return nullptr;
}

void TForm1::moveNextTabStop(HWND from, bool backwards)
{
    HWND next = nextTabStop(from, backwards);
    if (next == nullptr)
        return;
    SetFocus(next);
    // Entered from the keyboard, a field has its whole text selected.
    if (inPresetField(next))
        SendMessageW(next, EM_SETSEL, 0, -1);
}

HWND TForm1::replacementOf(HWND hidden) const
{
    // The button shown in the pressed one's place, else the next stop on.
    if (hidden == Button1 && IsWindowVisible(Button2) != FALSE)
        return Button2;
    if (hidden == Button2 && IsWindowVisible(Button1) != FALSE)
        return Button1;
    return nextTabStop(hidden, false);
}

void TForm1::handOnFocus(HWND had)
{
    if (had == nullptr || IsWindow(had) == FALSE || IsChild(window_, had) == FALSE ||
        IsWindowVisible(had) != FALSE)
        return;
    HWND replacement = replacementOf(had);
    if (replacement == nullptr)
        return;
    // A hidden control gives the focus to its parent, this window; another
    // window that took the keyboard meanwhile (the notice) keeps it, and the
    // focus comes back to the replacement.
    HWND focus = GetFocus();
    if (focus == had || focus == window_ || (focus == nullptr && GetActiveWindow() == window_))
        SetFocus(replacement);
    if (lastFocus_ == had)
        lastFocus_ = replacement;
}

void TForm1::refocusIfHidden()
{
    HWND focus = GetFocus();
    if (focus == nullptr || IsChild(window_, focus) == FALSE || IsWindowVisible(focus) != FALSE)
        return;
    if (HWND replacement = replacementOf(focus); replacement != nullptr)
        SetFocus(replacement);
}

void TForm1::updateTabStops()
{
    for (HWND radio : {RadioButton1, RadioButton2, RadioButton3}) {
        const bool checked = SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED;
        const LONG_PTR style = GetWindowLongPtrW(radio, GWL_STYLE);
        SetWindowLongPtrW(radio, GWL_STYLE, checked ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
}

// ---------------------------------------------------------------- handlers

void TForm1::runHandler(void (TForm1::*handler)())
{
    HWND had = GetFocus();
    try {
        (this->*handler)();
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

void TForm1::pressButton(HWND pressed)
{
    if (IsWindowVisible(pressed) == FALSE)
        return;
    if (pressed == Button1)
        runHandler(&TForm1::Button1Click);
    else if (pressed == Button2)
        runHandler(&TForm1::Button2Click);
    else if (pressed == Button3)
        runHandler(&TForm1::Button3Click);
    else if (pressed == Button4)
        runHandler(&TForm1::Button4Click);
}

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
    application_.setProgress(share);
}

void TForm1::showTrayWords(const std::string& words)
{
    application_.setTrayWords(widen(words));
}

std::int64_t TForm1::wallClockMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

countdown::TrayEnd TForm1::localEnd(std::int64_t nowMs, std::int64_t endMs) const
{
    return win32::localEnd(nowMs, endMs);
}

// ---------------------------------------------------------------- Timer1

void TForm1::armTimer(std::int64_t delayMs)
{
    if (timerRequest_(window_, kTimer1Id,
                      static_cast<UINT>(std::max<std::int64_t>(USER_TIMER_MINIMUM, delayMs))) == 0) {
        KillTimer(window_, kTimer1Id);
        timerOn_ = false;
        throw std::runtime_error(std::string(countdown::kNoTimer));
    }
}

void TForm1::onTimerMessage()
{
    if (!timerOn_) {
        KillTimer(window_, kTimer1Id);
        return;
    }
    const std::int64_t now = monotonicMs();
    const bool due = schedule_.fire(now);
    // The next message is asked for before the tick runs, so that however
    // long the tick takes, the ticks keep to their times.
    try {
        armTimer(schedule_.delayFrom(now));
    } catch (...) {
        // With the timer gone the countdown has stopped: the window says so
        // before the box tells why.
        const std::exception_ptr failure = std::current_exception();
        HWND had = GetFocus();
        countdown::switchToStopped(*this);
        handlers_.after(countdown::Operation::Stop);
        handOnFocus(had);
        showFailureBox(window_, application_.title(), failure);
        return;
    }
    if (due)
        runHandler(&TForm1::Timer1Timer);
}

bool TForm1::timerOn() const
{
    return timerOn_;
}

void TForm1::setTimerOn(bool on)
{
    // Switching it on when on would begin the period again.
    if (on == timerOn_)
        return;
    if (!on) {
        KillTimer(window_, kTimer1Id);
        timerOn_ = false;
        return;
    }
    const std::int64_t now = monotonicMs();
    schedule_.start(now);
    armTimer(schedule_.delayFrom(now));
    timerOn_ = true;
}

// ---------------------------------------------------------------- panel

// A selector button that is not checked checks itself as it takes the focus
// (Windows' radio buttons do), which would choose another preset: the
// checked one takes the focus in its place.
HWND TForm1::chosenInsteadOfSelector(HWND window) const
{
    const std::array<HWND, 3> selectors{RadioButton1, RadioButton2, RadioButton3};
    if (std::find(selectors.begin(), selectors.end(), window) == selectors.end())
        return window;
    const auto checked = std::find_if(selectors.begin(), selectors.end(), [](HWND radio) {
        return SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED;
    });
    return checked != selectors.end() ? *checked : window;
}

HWND TForm1::selector(int preset) const
{
    return controlNamed(window::selectorName(preset));
}

HWND TForm1::displayLabel(countdown::DisplayItem item) const
{
    return controlNamed(window::displayName(item));
}

HWND TForm1::button(countdown::Button which) const
{
    return controlNamed(window::buttonName(which));
}

std::string TForm1::presetText(int index) const
{
    return narrow(field(index).text());
}

void TForm1::setPresetText(int index, const std::string& text)
{
    field(index).setText(widen(text));
}

bool TForm1::selectorFlag(int preset) const
{
    return SendMessageW(selector(preset), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::setSelectorFlag(int preset, bool checked)
{
    if (selectorFlag(preset) == checked)
        return;
    SendMessageW(selector(preset), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (checked)
        for (int other = 1; other <= countdown::kPresetCount; ++other)
            if (other != preset)
                SendMessageW(selector(other), BM_SETCHECK, BST_UNCHECKED, 0);
    updateTabStops();
}

bool TForm1::repeat() const
{
    return SendMessageW(CheckBox1, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::setRepeat(bool checked)
{
    if (repeat() != checked)
        SendMessageW(CheckBox1, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string TForm1::displayText(countdown::DisplayItem item) const
{
    return narrow(windowText(displayLabel(item)));
}

void TForm1::setDisplayText(countdown::DisplayItem item, const std::string& text)
{
    HWND digits = displayLabel(item);
    const std::wstring value = widen(text);
    if (windowText(digits) == value)
        return;
    SetWindowTextW(digits, value.c_str());
    // Screen readers read the display as one phrase, which has changed.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Panel1, OBJID_CLIENT, CHILDID_SELF);
}

std::wstring TForm1::remainingPhrase() const
{
    return widen(countdown::remainingPhrase(narrow(windowText(Label5)), narrow(windowText(Label6)),
                                            narrow(windowText(Label7))));
}

bool TForm1::buttonVisible(countdown::Button which) const
{
    return IsWindowVisible(button(which)) != FALSE;
}

void TForm1::setButtonVisible(countdown::Button which, bool visible)
{
    HWND target = button(which);
    if ((IsWindowVisible(target) != FALSE) == visible)
        return;
    ShowWindow(target, visible ? SW_SHOWNA : SW_HIDE);
}

std::string TForm1::applicationTitle() const
{
    return narrow(application_.title());
}

void TForm1::setApplicationTitle(const std::string& title)
{
    application_.setTitle(widen(title));
}

// ---------------------------------------------------------------- effects

void TForm1::showSetOneMessage()
{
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
    NotifyWinEvent(EVENT_SYSTEM_ALERT, notice_.window(), OBJID_CLIENT, CHILDID_SELF);
}

void TForm1::playSound(const std::string& fileName)
{
    chime_.play(fileName);
}

// ---------------------------------------------------------------- messages

LRESULT TForm1::colour(HDC dc, HWND control)
{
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
            if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
                // The display is named as it changes; the preset box by its words.
                const window::Control& item = window::controlNamed(
                    window::mainWindowControls(), window == form->Panel1 ? "Panel1" : "GroupBox1");
                const std::wstring name = widen(item.accessibleName);
                const LRESULT answer =
                    window == form->Panel1
                        ? NamedAccessible::answer(
                              window, wParam, [form] { return form->remainingPhrase(); }, roleOf(item.role))
                        : NamedAccessible::answer(
                              window, wParam, [name] { return name; }, roleOf(item.role));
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
                return 1;
            }
            break;
        case WM_PAINT:
            if (window == form->Panel1) {
                PAINTSTRUCT paint{};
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

LRESULT TForm1::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const auto from = reinterpret_cast<HWND>(lParam);
        if (HIWORD(wParam) == EN_CHANGE && from != nullptr) {
            for (const std::unique_ptr<PresetField>& field : fields_)
                if (field->edit() == from)
                    field->textChanged();
            return 0;
        }
        if (HIWORD(wParam) != BN_CLICKED || from == nullptr)
            break;
        if (from == Button1 || from == Button2 || from == Button3 || from == Button4) {
            pressButton(from);
        } else if (from == RadioButton1 || from == RadioButton2 || from == RadioButton3) {
            setSelectorFlag(from == RadioButton1 ? 1 : from == RadioButton2 ? 2 : 3, true);
        }
        return 0;
    }
    case WM_NOTIFY: {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        LRESULT result = 0;
        for (const std::unique_ptr<PresetField>& field : fields_)
            if (field->spinPressed(*notice, result))
                return result;
        break;
    }
    case WM_TIMER:
        if (wParam == kTimer1Id) {
            onTimerMessage();
            return 0;
        }
        break;
    case kRefocusMessage:
        handOnFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return colour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window, focus) != FALSE)
                lastFocus_ = focus;
        } else {
            // The first activation puts the focus on REPEAT; later ones give it
            // back to where it was.
            HWND target =
                activated_ && lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : CheckBox1;
            activated_ = true;
            SetFocus(chosenInsteadOfSelector(target));
            refocusIfHidden();
        }
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam != FALSE)
            application_.stopFlashing();
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            application_.minimize();
            return 0;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        KillTimer(window, kTimer1Id);
        timerOn_ = false;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kachirin::win32
