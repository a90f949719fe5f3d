// The main window in this process, on a private X server: what the window
// does with the countdown that the end-to-end tests cannot bring about.
#include "base/local_end.h"
#include "base/wide.h"
#include "countdown/rules.h"
#include "countdown/texts.h"
#include "countdown/version.h"
#include "desktop/application_window.h"
#include "kachirin102/tform1.h"
#include "kachirin102m/tform2.h"
#include "sound/chime_player.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <commctrl.h>
#include <ctime>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <string>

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
    form_.setApplicationTitle(title);
    form_.setPresetText(2, "5");
    form_.setTimerRequest([](HWND, UINT_PTR, UINT) { return UINT_PTR{0}; });
    seen = {};
    SetTimer(nullptr, 0, 50, closeBoxes);
    SendMessageW(form_.window(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button1));
    EXPECT_EQ(seen.open, 1);
    EXPECT_EQ(seen.title, widen(title));
    EXPECT_EQ(seen.text, widen(countdown::kNoTimer) + L".");
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_FALSE(form_.timerOn());
    EXPECT_TRUE(form_.buttonVisible(countdown::Button::Start));
    EXPECT_FALSE(form_.buttonVisible(countdown::Button::Stop));
    EXPECT_EQ(form_.displayText(countdown::DisplayItem::Seconds), "05");
}

TEST_F(TForm1Test, AFailureWhileTheFailureBoxIsOpenOpensNoSecondBox)
{
    form_.setPresetText(2, "5");
    form_.setTimerRequest([](HWND, UINT_PTR, UINT) { return UINT_PTR{0}; });
    again = {form_.window(), form_.Button1};
    SetTimer(form_.window(), 1000, 50, pressAgainWhileOpen);
    SendMessageW(form_.window(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button1));
    EXPECT_EQ(again.presses, 2);
    EXPECT_EQ(again.mostOpen, 1);
    EXPECT_FALSE(form_.timerOn());
    EXPECT_TRUE(form_.buttonVisible(countdown::Button::Start));
}

// The timer is asked for again at every tick; refused during a run, the
// countdown has stopped, and the window shows the stopped set with the box.
TEST_F(TForm1Test, NoTimerToBeHadDuringARunShowsTheStoppedSetAndTheFailureBox)
{
    form_.setPresetText(2, "5");
    int asked = 0;
    form_.setTimerRequest([&asked](HWND window, UINT_PTR id, UINT delay) {
        return ++asked == 1 ? SetTimer(window, id, delay, nullptr) : UINT_PTR{0};
    });
    SendMessageW(form_.window(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button1));
    ASSERT_TRUE(form_.timerOn());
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
        whileOpen = {form->buttonVisible(countdown::Button::Start),
                     form->buttonVisible(countdown::Button::Stop)};
        closeBoxes(nullptr, 0, timer, 0);
    });
    SendMessageW(form_.window(), WM_TIMER, 1, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(seen.open, 1);
    EXPECT_EQ(seen.text, widen(countdown::kNoTimer) + L".");
    EXPECT_TRUE(whileOpen.startShown);
    EXPECT_FALSE(whileOpen.stopShown);
    EXPECT_FALSE(form_.timerOn());
    EXPECT_TRUE(form_.buttonVisible(countdown::Button::Start));
    EXPECT_TRUE(form_.buttonVisible(countdown::Button::Reset));
    EXPECT_TRUE(form_.buttonVisible(countdown::Button::Clear));
    EXPECT_FALSE(form_.buttonVisible(countdown::Button::Stop));
    // STOP had the focus: START, in its place, has it now.
    EXPECT_EQ(GetFocus(), form_.Button1);
}

TEST_F(TForm1Test, ThePresetFieldsStepAndCorrectThroughTheValueSetter)
{
    struct Case {
        int field;
        const char* text;
        WPARAM key; // 0: the focus moves to REPEAT instead
        const char* after;
    };
    const Case cases[] = {
        {1, "59", VK_UP, "59"}, {1, "0", VK_DOWN, "0"},   {1, "", VK_UP, "1"}, {1, "75", VK_DOWN, "59"},
        {1, "007", VK_UP, "8"}, {0, "999", VK_UP, "999"}, {1, "75", 0, "59"},  {0, "1000", 0, "999"},
        {2, "-3", 0, "0"},      {2, "007", 0, "007"},     {2, "+5", 0, "+5"},  {2, "abc", 0, "abc"},
    };
    for (const Case& c : cases) {
        form_.setPresetText(c.field, c.text);
        HWND edit = form_.field(c.field).edit();
        SetFocus(edit);
        if (c.key != 0)
            SendMessageW(edit, WM_KEYDOWN, c.key, 0);
        else
            SetFocus(form_.CheckBox1);
        EXPECT_EQ(form_.presetText(c.field), c.after) << c.text << " key " << c.key;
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
        form_.setPresetText(c.field, c.text);
        HWND spin = form_.field(c.field).spin();
        RECT area{};
        GetClientRect(spin, &area);
        ASSERT_GT(area.bottom, 4);
        const LPARAM at = MAKELPARAM(area.right / 2, c.upper ? area.bottom / 4 : area.bottom * 3 / 4);
        SendMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(spin, WM_LBUTTONUP, 0, at);
        EXPECT_EQ(form_.presetText(c.field), c.after) << c.text << (c.upper ? " upper" : " lower");
    }
}

// In a field a letter goes to the key filter, never to the access keys: a
// "c" typed there clears nothing. Outside a field the same letter is one.
TEST_F(TForm1Test, LettersTypedIntoAPresetFieldAreNoAccessKeys)
{
    form_.setPresetText(2, "5");
    form_.setPresetText(7, "3");
    HWND edit = form_.field(2).edit();
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 1, 1);
    // CLEAR last: taken as keys, START would find preset 1 emptied and wait for its box.
    for (const wchar_t letter : std::wstring(L"sSrRpPcC")) {
        const MSG typed{edit, WM_CHAR, letter, 0, 0, {}};
        if (!form_.preTranslate(typed))
            SendMessageW(edit, WM_CHAR, letter, 0);
    }
    EXPECT_EQ(form_.presetText(2), "5");
    EXPECT_EQ(form_.presetText(7), "3");
    EXPECT_FALSE(form_.timerOn());
    EXPECT_FALSE(form_.repeat());
    EXPECT_EQ(form_.displayText(countdown::DisplayItem::Seconds), "00");
    EXPECT_EQ(GetFocus(), edit);

    SetFocus(form_.CheckBox1);
    const MSG clear{form_.CheckBox1, WM_CHAR, L'c', 0, 0, {}};
    EXPECT_TRUE(form_.preTranslate(clear));
    EXPECT_EQ(form_.presetText(2), "0");
    EXPECT_EQ(form_.presetText(7), "0");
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
    EXPECT_EQ(form_.presetText(5), "42-");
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
             EXPECT_EQ(form.presetText(4), "57");
             SendMessageW(edit, EM_UNDO, 0, 0);
         },
         "5"},
        {"set as the window's text", [](TForm1&, HWND edit) { SetWindowTextW(edit, L"12"); }, "12"},
    };
    for (const Case& c : cases) {
        form_.setPresetText(4, "5");
        HWND edit = form_.field(4).edit();
        SendMessageW(edit, EM_SETSEL, 1, 1);
        SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
        ASSERT_EQ(form_.presetText(4), "5") << c.what;
        c.change(form_, edit);
        EXPECT_EQ(form_.presetText(4), c.after) << c.what;
    }
}

TEST_F(TForm1Test, TheDisplayIsOneNamedElement)
{
    EXPECT_EQ(form_.remainingPhrase(), remaining(L"0", L"00", L"00"));
    countdown::writeDisplay(form_, {0, 4, 59});
    EXPECT_EQ(form_.remainingPhrase(), remaining(L"0", L"04", L"59"));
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
    form_.setPresetText(1, "5");
    form_.Button1Click();
    const std::wstring counting = application_.trayWords();
    const std::wstring minutes = widen(countdown::kUnitNames[1]);
    EXPECT_EQ(counting.rfind(widen(countdown::kPresetNames[0]) + L" " + widen(countdown::kTrayLeft) + L"5" +
                                 minutes + L" (",
                             0),
              0U)
        << counting.size();
    EXPECT_NE(counting.find(widen(countdown::kTrayEnds) + L")"), std::wstring::npos);
    form_.Button2Click();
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
    application_.setProgress(0.5);
    EXPECT_TRUE(application_.taskBar().taken());
    EXPECT_EQ(handed(), 501U);
    // A task bar started anew gets the progress at once.
    SendMessageW(application_.window(), TaskBarButton::createdMessage(), 0, 0);
    EXPECT_TRUE(application_.taskBar().taken());
    EXPECT_EQ(handed(), 501U);
    application_.setProgress(std::nullopt);
    EXPECT_EQ(handed(), 0U);
}

// The day word of the end counts calendar days from today, forward.
TEST(LocalEnd, TheDaysCountFromTodayToTheEndsDay)
{
    const auto at = [](int year, int month, int day, int hour, int minute) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
    };
    struct Case {
        std::int64_t endMs;
        std::string day; // the day word, before the time of day
        const char* time;
    };
    const std::int64_t now = at(2026, 12, 31, 23, 0);
    const std::string daysLater(countdown::kTrayDaysLater);
    const Case cases[] = {
        {at(2026, 12, 31, 23, 59), "", "23:59:00"},
        {at(2027, 1, 1, 0, 3), std::string(countdown::kTrayTomorrow), "0:03:00"},
        {at(2027, 1, 2, 10, 0), "2" + daysLater, "10:00:00"},
        {at(2027, 1, 11, 7, 5), "11" + daysLater, "7:05:00"},
    };
    for (const Case& c : cases) {
        countdown::TrayState state{true, 2, 3600, localEnd(now, c.endMs)};
        const std::string words = countdown::trayWords(state);
        const std::string expected = "(" + c.day + c.time + std::string(countdown::kTrayEnds) + ")";
        EXPECT_NE(words.find(expected), std::string::npos) << words;
    }
}

} // namespace
} // namespace kachirin::win32
