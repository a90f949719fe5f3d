// The main window in this process, on a private X server: what the window
// does with the countdown that the end-to-end tests cannot bring about.
#include "countdown/rules.h"
#include "countdown/version.h"
#include "win32/application_window.h"
#include "win32/chime_player.h"
#include "win32/tform1.h"
#include "win32/tform2.h"
#include "win32/wide.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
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

class TForm1Test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&controls);
    }

    void SetUp() override
    {
        // The last test's main window, destroyed, asked the thread to quit,
        // which would end the next message box at once.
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
    const std::string title = "0:00:59① by " + std::string(countdown::kApplicationTitle);
    form_.setApplicationTitle(title);
    form_.setPresetText(2, "5");
    form_.setTimerRequest([](HWND, UINT_PTR, UINT) { return UINT_PTR{0}; });
    seen = {};
    SetTimer(nullptr, 0, 50, closeBoxes);
    SendMessageW(form_.window(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_.Button1));
    EXPECT_EQ(seen.open, 1);
    EXPECT_EQ(seen.title, widen(title));
    EXPECT_EQ(seen.text, L"ﾀｲﾏｰを取得できません.");
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_FALSE(form_.timerOn());
    EXPECT_TRUE(form_.buttonVisible(countdown::Button::Start));
    EXPECT_FALSE(form_.buttonVisible(countdown::Button::Stop));
    EXPECT_EQ(form_.displayText(countdown::DisplayItem::Seconds), "05");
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
    EXPECT_EQ(seen.text, L"ﾀｲﾏｰを取得できません.");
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

TEST_F(TForm1Test, TheKeyFilterDropsWhatIsNoNumberCharacter)
{
    HWND edit = form_.field(5).edit();
    SetWindowTextW(edit, L"");
    for (const wchar_t typed : std::wstring(L"4a 2\r-"))
        SendMessageW(edit, WM_CHAR, typed, 0);
    EXPECT_EQ(form_.presetText(5), "42-");
}

TEST_F(TForm1Test, TheDisplayIsOneNamedElement)
{
    EXPECT_EQ(form_.remainingPhrase(), L"残り 0時間 00分 00秒");
    countdown::writeDisplay(form_, {0, 4, 59});
    EXPECT_EQ(form_.remainingPhrase(), L"残り 0時間 04分 59秒");
    EXPECT_EQ(form_.field(4).accessibleName(), L"設定② 分");
}

// The tray says the same words as on Linux, from the same core: the time of
// day they name is the core's, tested there.
TEST_F(TForm1Test, TheTrayWordsFollowTheCountdownAsOnLinux)
{
    EXPECT_EQ(application_.trayWords(), L"停止中 残り 0時間 00分 00秒");
    form_.setPresetText(1, "5");
    form_.Button1Click();
    const std::wstring counting = application_.trayWords();
    EXPECT_EQ(counting.rfind(L"設定① 残り 5分 (", 0), 0U) << counting.size();
    EXPECT_NE(counting.find(L" 終了予定)"), std::wstring::npos);
    form_.Button2Click();
    EXPECT_EQ(application_.trayWords(), L"停止中 残り 0時間 05分 00秒");
}

} // namespace
} // namespace kachirin::win32
