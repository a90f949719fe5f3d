// The main window in this process, on a private X server: what the window
// does with the countdown that the end-to-end tests cannot bring about.
#include "base/fonts.h"
#include "base/messages.h"
#include "base/wide.h"
#include "countdown/rules.h"
#include "countdown/texts.h"
#include "countdown/version.h"
#include "desktop/application_window.h"
#include "kachirin102/tform1.h"
#include "kachirin102m/tform2.h"
#include "sound/chime_player.h"
#include "window/controls.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <string>
#include <vector>

namespace kachirin::win32 {
namespace {

struct SeenBox {
    std::wstring title;
    std::wstring text;
    int buttons = 0;
    int open = 0;
};
SeenBox seen;

BOOL CALLBACK noteBox(HWND window, LPARAM)
{
    std::wstring name(64, L'\0');
    name.resize(static_cast<std::size_t>(GetClassNameW(window, name.data(), 64)));
    if (name != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    ++seen.open;
    std::wstring text(256, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), 256)));
    seen.title = text;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        std::wstring kind(64, L'\0');
        kind.resize(static_cast<std::size_t>(GetClassNameW(child, kind.data(), 64)));
        std::wstring words(256, L'\0');
        words.resize(static_cast<std::size_t>(GetWindowTextW(child, words.data(), 256)));
        if (kind == L"Button")
            ++seen.buttons;
        else if (kind == L"Static" && !words.empty())
            seen.text = words;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Run by the box's own message loop: notes what it shows, then closes it.
void CALLBACK closeBoxes(HWND, UINT, UINT_PTR timer, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), noteBox, 0);
    if (seen.open > 0)
        KillTimer(nullptr, timer);
}

BOOL CALLBACK countBox(HWND window, LPARAM count)
{
    std::wstring name(64, L'\0');
    name.resize(static_cast<std::size_t>(GetClassNameW(window, name.data(), 64)));
    if (name == L"#32770" && IsWindowVisible(window))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

BOOL CALLBACK closeBox(HWND window, LPARAM)
{
    std::wstring name(64, L'\0');
    name.resize(static_cast<std::size_t>(GetClassNameW(window, name.data(), 64)));
    if (name == L"#32770")
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// START pressed again while a failure box is open, from inside its loop.
struct PressAgain {
    HWND main = nullptr;
    HWND start = nullptr;
    int presses = 0;
    int mostOpen = 0;
};
PressAgain again;

void CALLBACK pressAgainWhileOpen(HWND window, UINT, UINT_PTR timer, DWORD)
{
    int open = 0;
    EnumThreadWindows(GetCurrentThreadId(), countBox, reinterpret_cast<LPARAM>(&open));
    again.mostOpen = std::max(again.mostOpen, open);
    if (open == 0)
        return;
    if (again.presses < 2) {
        ++again.presses;
        SendMessageW(again.main, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                     reinterpret_cast<LPARAM>(again.start));
        return;
    }
    KillTimer(window, timer);
    EnumThreadWindows(GetCurrentThreadId(), closeBox, 0);
}

// A click on a button, as the button tells the window.
void press(HWND button)
{
    SendMessageW(GetAncestor(button, GA_ROOT), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// The remaining time as one phrase, in the shared words: "残り 0時間 04分 59秒".
std::wstring remaining(const std::wstring& hours, const std::wstring& minutes, const std::wstring& seconds)
{
    std::wstring phrase = widen(countdown::kRemaining);
    const std::array<const std::wstring*, 3> values{&hours, &minutes, &seconds};
    for (std::size_t unit = 0; unit < values.size(); ++unit)
        phrase += L" " + *values.at(unit) + widen(countdown::kUnitNames.at(unit));
    return phrase;
}

// The accessible name a screen reader gets for a window.
std::wstring accessibleName(HWND window)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))) ||
        accessible == nullptr)
        return L"(none)";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring result = L"(no name)";
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
        result.assign(name, SysStringLen(name));
        SysFreeString(name);
    }
    accessible->Release();
    return result;
}

class TForm1Test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&controls);
    }

    void SetUp() override
    {
        // The last test's main window, gone, asked the loop to end: a modal
        // box would end at once on that quit.
        MSG quit{};
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE) {
        }
        form_.show();
    }

    ApplicationWindow application_{widen(countdown::kApplicationTitle)};
    TForm2 notice_{application_.window()};
    ChimePlayer chime_;
    TForm1 form_{application_, notice_, chime_};
};

TEST_F(TForm1Test, NoTimerToBeHadShowsTheFailureBoxOnceAndStartGoesNoFurther)
{
    const std::string title = "0:00:59" + std::string(countdown::kPresetMarks[0]) +
                              std::string(countdown::kTitleLineJoin) +
                              std::string(countdown::kApplicationTitle);
    form_.panel().setApplicationTitle(title);
    form_.panel().setPresetText(2, "5");
    form_.timer1().setRequest([](HWND, UINT_PTR, UINT) { return UINT_PTR{0}; });
    seen = {};
    SetTimer(nullptr, 0, 50, closeBoxes);
    SendMessageW(form_.window(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button1));
    EXPECT_EQ(seen.open, 1);
    EXPECT_EQ(seen.title, widen(title));
    EXPECT_EQ(seen.text, widen(countdown::kNoTimer) + L".");
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_FALSE(form_.panel().timerOn());
    EXPECT_TRUE(form_.panel().buttonVisible(countdown::Button::Start));
    EXPECT_FALSE(form_.panel().buttonVisible(countdown::Button::Stop));
    EXPECT_EQ(form_.panel().displayText(countdown::DisplayItem::Seconds), "05");
}

TEST_F(TForm1Test, AFailureWhileTheFailureBoxIsOpenOpensNoSecondBox)
{
    form_.panel().setPresetText(2, "5");
    form_.timer1().setRequest([](HWND, UINT_PTR, UINT) { return UINT_PTR{0}; });
    again = {form_.window(), form_.Button1};
    SetTimer(form_.window(), 1000, 50, pressAgainWhileOpen);
    SendMessageW(form_.window(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button1));
    EXPECT_EQ(again.presses, 2);
    EXPECT_EQ(again.mostOpen, 1);
    EXPECT_FALSE(form_.panel().timerOn());
    EXPECT_TRUE(form_.panel().buttonVisible(countdown::Button::Start));
}

// The timer is asked for again at every tick; refused during a run, the
// countdown has stopped, and the window shows the stopped set with the box.
TEST_F(TForm1Test, NoTimerToBeHadDuringARunShowsTheStoppedSetAndTheFailureBox)
{
    form_.panel().setPresetText(2, "5");
    int asked = 0;
    form_.timer1().setRequest([&asked](HWND window, UINT_PTR id, UINT delay) {
        return ++asked == 1 ? SetTimer(window, id, delay, nullptr) : UINT_PTR{0};
    });
    SendMessageW(form_.window(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button1));
    ASSERT_TRUE(form_.panel().timerOn());
    SetFocus(form_.Button2);
    struct Seen {
        bool startShown = false;
        bool stopShown = true;
    };
    static Seen whileOpen;
    static TForm1* form = nullptr;
    form = &form_;
    whileOpen = {};
    seen = {};
    // What the window shows while the box is open, then the box closed.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
        whileOpen = {form->panel().buttonVisible(countdown::Button::Start),
                     form->panel().buttonVisible(countdown::Button::Stop)};
        closeBoxes(nullptr, 0, timer, 0);
    });
    SendMessageW(form_.window(), WM_TIMER, 1, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(seen.open, 1);
    EXPECT_EQ(seen.text, widen(countdown::kNoTimer) + L".");
    EXPECT_TRUE(whileOpen.startShown);
    EXPECT_FALSE(whileOpen.stopShown);
    EXPECT_FALSE(form_.panel().timerOn());
    EXPECT_TRUE(form_.panel().buttonVisible(countdown::Button::Start));
    EXPECT_TRUE(form_.panel().buttonVisible(countdown::Button::Reset));
    EXPECT_TRUE(form_.panel().buttonVisible(countdown::Button::Clear));
    EXPECT_FALSE(form_.panel().buttonVisible(countdown::Button::Stop));
    // STOP had the focus: START, in its place, has it now.
    EXPECT_EQ(GetFocus(), form_.Button1);
}

// START asks for the first tick a full period on, from the moment it ran;
// a timer message once stopped asks for none and ticks nothing.
TEST_F(TForm1Test, Timer1AsksForTheFirstTickAFullPeriodOnAndNoneOnceStopped)
{
    form_.panel().setPresetText(2, "5");
    std::vector<UINT> delays;
    form_.timer1().setRequest([&delays](HWND window, UINT_PTR id, UINT delay) {
        delays.push_back(delay);
        return SetTimer(window, id, delay, nullptr);
    });
    press(form_.Button1);
    ASSERT_TRUE(form_.panel().timerOn());
    EXPECT_EQ(delays, std::vector<UINT>{1000});
    press(form_.Button2);
    SendMessageW(form_.window(), WM_TIMER, kTimer1Id, 0);
    EXPECT_EQ(delays.size(), 1U);
    EXPECT_EQ(form_.panel().displayText(countdown::DisplayItem::Seconds), "05");
}

TEST_F(TForm1Test, ThePresetFieldsStepAndCorrectThroughTheValueSetter)
{
    struct Case {
        int field;
        const char* text;
        WPARAM key; // 0: the focus moves to REPEAT instead
        const char* after;
    };
    // The values are the layer's rules (preset_field_rules_test); these rows
    // check that each key and the focus moving on reach them.
    const Case cases[] = {
        {1, "59", VK_UP, "59"}, {1, "0", VK_DOWN, "0"},   {1, "", VK_UP, "1"}, {1, "75", VK_DOWN, "59"},
        {1, "007", VK_UP, "8"}, {0, "999", VK_UP, "999"}, {1, "75", 0, "59"},  {0, "1000", 0, "999"},
        {2, "-3", 0, "0"},      {2, "007", 0, "007"},     {2, "+5", 0, "+5"},  {2, "abc", 0, "abc"},
    };
    for (const Case& c : cases) {
        form_.panel().setPresetText(c.field, c.text);
        HWND edit = form_.field(c.field).edit();
        SetFocus(edit);
        if (c.key != 0)
            SendMessageW(edit, WM_KEYDOWN, c.key, 0);
        else
            SetFocus(form_.CheckBox1);
        EXPECT_EQ(form_.panel().presetText(c.field), c.after) << c.text << " key " << c.key;
    }
}

// A press of the real spin buttons, as the mouse makes it: the upper one
// steps up, the lower one down, through the value setter.
TEST_F(TForm1Test, TheUpperSpinButtonStepsUpTheLowerDown)
{
    struct Case {
        int field;
        const char* text;
        bool upper;
        const char* after;
    };
    const Case cases[] = {
        {1, "5", true, "6"}, {1, "5", false, "4"},    {1, "59", true, "59"},  {0, "0", false, "0"},
        {8, "", true, "1"},  {6, "998", true, "999"}, {4, "75", false, "59"},
    };
    for (const Case& c : cases) {
        form_.panel().setPresetText(c.field, c.text);
        HWND spin = form_.field(c.field).spin();
        RECT area{};
        GetClientRect(spin, &area);
        ASSERT_GT(area.bottom, 4);
        const LPARAM at = MAKELPARAM(area.right / 2, c.upper ? area.bottom / 4 : area.bottom * 3 / 4);
        SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(spin, WM_LBUTTONUP, 0, at);
        EXPECT_EQ(form_.panel().presetText(c.field), c.after) << c.text << (c.upper ? " upper" : " lower");
    }
}

// In a field a letter goes to the key filter, never to the access keys: a
// "c" typed there clears nothing. Outside a field the same letter is one.
TEST_F(TForm1Test, LettersTypedIntoAPresetFieldAreNoAccessKeys)
{
    form_.panel().setPresetText(2, "5");
    form_.panel().setPresetText(7, "3");
    HWND edit = form_.field(2).edit();
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 1, 1);
    // CLEAR last: taken as keys, START would find preset 1 emptied and wait for its box.
    for (const wchar_t letter : std::wstring(L"sSrRpPcC")) {
        const MSG typed{edit, WM_CHAR, letter, 0, 0, {}};
        if (!form_.preTranslate(typed))
            SendMessageW(edit, WM_CHAR, letter, 0);
    }
    EXPECT_EQ(form_.panel().presetText(2), "5");
    EXPECT_EQ(form_.panel().presetText(7), "3");
    EXPECT_FALSE(form_.panel().timerOn());
    EXPECT_FALSE(form_.panel().repeat());
    EXPECT_EQ(form_.panel().displayText(countdown::DisplayItem::Seconds), "00");
    EXPECT_EQ(GetFocus(), edit);

    SetFocus(form_.CheckBox1);
    const MSG clear{form_.CheckBox1, WM_CHAR, L'c', 0, 0, {}};
    EXPECT_TRUE(form_.preTranslate(clear));
    EXPECT_EQ(form_.panel().presetText(2), "0");
    EXPECT_EQ(form_.panel().presetText(7), "0");
}

// Tab moves to the next stop; with Ctrl held it is not the window's.
TEST_F(TForm1Test, TabMovesTheFocusButNotWithCtrlHeld)
{
    struct Case {
        bool ctrl;
        bool taken;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        std::array<BYTE, 256> keys{};
        ASSERT_TRUE(GetKeyboardState(keys.data()));
        keys.at(VK_CONTROL) = c.ctrl ? 0x80 : 0;
        ASSERT_TRUE(SetKeyboardState(keys.data()));
        SetFocus(form_.CheckBox1);
        const MSG tab{form_.CheckBox1, WM_KEYDOWN, VK_TAB, 0, 0, {}};
        EXPECT_EQ(form_.preTranslate(tab), c.taken) << "ctrl " << c.ctrl;
        EXPECT_EQ(GetFocus() != form_.CheckBox1, c.taken) << "ctrl " << c.ctrl;
        keys.at(VK_CONTROL) = 0;
        SetKeyboardState(keys.data());
    }
}

TEST_F(TForm1Test, TheKeyFilterDropsWhatIsNoNumberCharacter)
{
    HWND edit = form_.field(5).edit();
    SetWindowTextW(edit, L"");
    for (const wchar_t typed : std::wstring(L"4a 2\r-"))
        SendMessageW(edit, WM_CHAR, typed, 0);
    EXPECT_EQ(form_.panel().presetText(5), "42-");
}

// The field's text is read once and kept until the edit changes it: read
// after each way the edit changes its own text, it is the new one.
TEST_F(TForm1Test, AFieldsTextReadAfterTheEditChangedItIsTheNewText)
{
    struct Case {
        const char* what;
        void (*change)(TForm1& form, HWND edit);
        const char* after;
    };
    const Case cases[] = {
        {"typed at the end", [](TForm1&, HWND edit) { SendMessageW(edit, WM_CHAR, L'7', 0); }, "57"},
        {"all replaced",
         [](TForm1&, HWND edit) {
             SendMessageW(edit, EM_SETSEL, 0, -1);
             SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"9"));
         },
         "9"},
        {"all cleared",
         [](TForm1&, HWND edit) {
             SendMessageW(edit, EM_SETSEL, 0, -1);
             SendMessageW(edit, WM_CLEAR, 0, 0);
         },
         ""},
        {"typed, read, then undone",
         [](TForm1& form, HWND edit) {
             SendMessageW(edit, WM_CHAR, L'7', 0);
             EXPECT_EQ(form.panel().presetText(4), "57");
             SendMessageW(edit, EM_UNDO, 0, 0);
         },
         "5"},
        {"set as the window's text", [](TForm1&, HWND edit) { SetWindowTextW(edit, L"12"); }, "12"},
    };
    for (const Case& c : cases) {
        form_.panel().setPresetText(4, "5");
        HWND edit = form_.field(4).edit();
        SendMessageW(edit, EM_SETSEL, 1, 1);
        SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
        ASSERT_EQ(form_.panel().presetText(4), "5") << c.what;
        c.change(form_, edit);
        EXPECT_EQ(form_.panel().presetText(4), c.after) << c.what;
    }
}

// The windows whose accessible name changed, as a screen reader hears of it.
std::vector<HWND> renamed;

void CALLBACK noteNameChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (object == OBJID_CLIENT && child == CHILDID_SELF)
        renamed.push_back(window);
}

// The display is one element, named by the remaining time; a screen reader
// hears of each new name.
TEST_F(TForm1Test, TheDisplayIsOneNamedElement)
{
    EXPECT_EQ(form_.panel().remainingPhrase(), remaining(L"0", L"00", L"00"));
    renamed.clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                         noteNameChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    countdown::writeDisplay(form_.panel(), {0, 4, 59});
    EXPECT_EQ(form_.panel().remainingPhrase(), remaining(L"0", L"04", L"59"));
    // The events come through this thread's messages; 5 s is only the bound.
    const ULONGLONG until = GetTickCount64() + 5000;
    while (std::find(renamed.begin(), renamed.end(), form_.Panel1) == renamed.end() &&
           GetTickCount64() < until) {
        MSG message{};
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE)
            DispatchMessageW(&message);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    UnhookWinEvent(hook);
    EXPECT_NE(std::find(renamed.begin(), renamed.end(), form_.Panel1), renamed.end());
}

// Every control of the table is made, inside its parent, where the table
// puts it at the window's DPI; a field's spin buttons take its right end, a
// unit label is as wide as its text.
TEST_F(TForm1Test, EachControlStandsWhereTheTablePutsIt)
{
    const UINT dpi = GetDpiForWindow(form_.window());
    for (const window::Control& item : window::mainWindowControls()) {
        if (item.kind == window::Kind::Window)
            continue;
        HWND control = form_.controlNamed(item.name);
        ASSERT_NE(control, nullptr) << item.name;
        HWND parent = form_.controlNamed(item.parent);
        EXPECT_EQ(GetParent(control), parent) << item.name;
        RECT at{};
        GetWindowRect(control, &at);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&at), 2);
        EXPECT_EQ(at.left, scaled(item.rect.left, dpi)) << item.name;
        EXPECT_EQ(at.top, scaled(item.rect.top, dpi)) << item.name;
        if (item.kind == window::Kind::UnitLabel) {
            EXPECT_GT(at.right - at.left, 0) << item.name;
        } else {
            if (item.kind != window::Kind::PresetField) {
                EXPECT_EQ(at.right - at.left, scaled(item.rect.width, dpi)) << item.name;
            }
            EXPECT_EQ(at.bottom - at.top, scaled(item.rect.height, dpi)) << item.name;
        }
    }
}

// Each field is named, through MSAA, by the row and column it stands in.
TEST_F(TForm1Test, EachPresetFieldIsNamedByItsRowAndUnit)
{
    std::array<RECT, countdown::kFieldCount> places{};
    for (int index = 0; index < countdown::kFieldCount; ++index)
        GetWindowRect(form_.field(index).edit(), &places.at(static_cast<std::size_t>(index)));
    for (int index = 0; index < countdown::kFieldCount; ++index) {
        const RECT& place = places.at(static_cast<std::size_t>(index));
        const auto above = std::count_if(places.begin(), places.end(),
                                         [&place](const RECT& other) { return other.top < place.top - 4; });
        const auto left = std::count_if(places.begin(), places.end(),
                                        [&place](const RECT& other) { return other.left < place.left - 4; });
        const std::string expected =
            std::string(countdown::kPresetNames.at(static_cast<std::size_t>(above / 3))) + " " +
            std::string(countdown::kUnitNames.at(static_cast<std::size_t>(left / 3)));
        EXPECT_EQ(accessibleName(form_.field(index).edit()), widen(expected)) << "field " << index;
    }
}

// The tray says the same words as on Linux, from the same core: the time of
// day they name is the core's, tested there.
TEST_F(TForm1Test, TheTrayWordsFollowTheCountdownAsOnLinux)
{
    EXPECT_EQ(application_.trayWords(), widen(countdown::kTrayStopped) + remaining(L"0", L"00", L"00"));
    form_.panel().setPresetText(1, "5");
    press(form_.Button1);
    const std::wstring counting = application_.trayWords();
    const std::wstring minutes = widen(countdown::kUnitNames[1]);
    EXPECT_EQ(counting.rfind(widen(countdown::kPresetNames[0]) + L" " + widen(countdown::kTrayLeft) + L"5" +
                                 minutes + L" (",
                             0),
              0U)
        << counting.size();
    EXPECT_NE(counting.find(widen(countdown::kTrayEnds) + L")"), std::wstring::npos);
    press(form_.Button2);
    EXPECT_EQ(application_.trayWords(), widen(countdown::kTrayStopped) + remaining(L"0", L"05", L"00"));
}

// The task bar's COM object is made once there is progress to show, not
// while the window starts.
TEST_F(TForm1Test, TheTaskBarIsTakenAtTheFirstProgressNotBeforeTheWindowShows)
{
    const auto handed = [this] {
        return reinterpret_cast<ULONG_PTR>(GetPropW(application_.window(), L"Kachirin.TaskBarProgress"));
    };
    EXPECT_FALSE(application_.taskBar().taken());
    EXPECT_EQ(handed(), 0U);
    application_.showProgress(0.5);
    EXPECT_TRUE(application_.taskBar().taken());
    EXPECT_EQ(handed(), 501U);
    // A task bar started anew gets the progress at once.
    SendMessageW(application_.window(), TaskBarButton::createdMessage(), 0, 0);
    EXPECT_TRUE(application_.taskBar().taken());
    EXPECT_EQ(handed(), 501U);
    application_.showProgress(std::nullopt);
    EXPECT_EQ(handed(), 0U);
}

} // namespace
} // namespace kachirin::win32
