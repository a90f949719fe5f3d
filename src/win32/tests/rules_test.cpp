// The Win32 front end's own rules, on the Windows ABI and C runtime.
#include "chime/wav_clip.h"
#include "win32/key_filter.h"
#include "win32/task_bar_button.h"
#include "win32/tick_schedule.h"
#include "win32/tray_icon.h"
#include "win32/wav_bytes.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace kachirin::win32 {
namespace {

TEST(TickSchedule, TicksKeepToTheirTimesHoweverLateEachComes)
{
    struct Case {
        const char* what;
        std::vector<std::int64_t> fired; // timer messages, ms after the switch-on
        std::vector<bool> ticks;         // which of them tick
        std::int64_t nextDue;
    };
    const std::array<Case, 5> cases{{
        {"on time", {1000, 2000, 3000}, {true, true, true}, 4000},
        // A message 15 ms late does not push the next tick back.
        {"late by a timer step", {1015, 2015, 3015}, {true, true, true}, 4000},
        {"a message a little early counts", {999, 1999}, {true, true}, 3000},
        {"too early is no tick", {900, 1000}, {false, true}, 2000},
        // Busy for 2.5 s: one late tick, none made up for.
        {"busy past two periods", {1000, 4500, 5000}, {true, true, true}, 6000},
    }};
    for (const Case& c : cases) {
        TickSchedule schedule;
        schedule.start(10'000);
        for (std::size_t i = 0; i < c.fired.size(); ++i)
            EXPECT_EQ(schedule.fire(10'000 + c.fired[i]), c.ticks[i]) << c.what << ", message " << i;
        EXPECT_EQ(schedule.nextDue(), 10'000 + c.nextDue) << c.what;
    }
}

TEST(TickSchedule, TheFirstTickComesAFullPeriodAfterTheSwitchOn)
{
    TickSchedule schedule;
    schedule.start(500);
    EXPECT_EQ(schedule.delayFrom(500), 1000);
    EXPECT_EQ(schedule.delayFrom(1499), 1);
    EXPECT_EQ(schedule.delayFrom(1700), 1); // overdue: as soon as can be
}

TEST(KeyFilter, DigitsSignsTheSeparatorAndControlCharactersButEnter)
{
    struct Case {
        wchar_t character;
        bool accepted;
    };
    const std::array<Case, 14> cases{{
        {L'0', true},
        {L'9', true},
        {L'+', true},
        {L'-', true},
        {L',', true}, // the separator given below
        {L'.', false},
        {L'\b', true},
        {L'\x16', true}, // Backspace, Ctrl+V
        {L'\r', false},
        {L' ', false},
        {L'a', false},
        {L'S', false},
        {L'０', false},
        {L'\t', true},
    }};
    for (const Case& c : cases)
        EXPECT_EQ(presetFieldAccepts(c.character, L","), c.accepted) << static_cast<int>(c.character);
    EXPECT_TRUE(presetFieldAccepts(L'.', L"."));
}

TEST(WavBytes, TheChimeInMemoryDecodesToTheSameClip)
{
    const chime::AudioClip clip{22050, 2, {0, 1, -1, 32767, -32768, 1234}};
    const std::vector<std::uint8_t> bytes = wavBytes(clip);
    EXPECT_EQ(bytes.size(), 44U + clip.samples.size() * 2);
    const std::optional<chime::AudioClip> decoded = chime::decodeWav(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, clip);
}

TEST(TaskBar, NoProgressWhileStoppedElseTheShareOfAThousand)
{
    EXPECT_EQ(taskBarProgressOf(std::nullopt).state, TBPF_NOPROGRESS);
    const TaskBarProgress half = taskBarProgressOf(0.5);
    EXPECT_EQ(half.state, TBPF_NORMAL);
    EXPECT_EQ(half.completed, 500U);
    EXPECT_EQ(half.total, 1000U);
    // The thousandths run, rounded down as on every channel: two seconds of three is 666.
    EXPECT_EQ(taskBarProgressOf(2.0 / 3.0).completed, 666U);
    EXPECT_EQ(taskBarProgressOf(1.0 / 3.0).completed, 333U);
    EXPECT_EQ(taskBarProgressOf(1.5).completed, 1000U);
    EXPECT_EQ(taskBarProgressOf(-1.0).completed, 0U);
}

TEST(TrayIcon, ThePieEmptiesAsThePresetRuns)
{
    EXPECT_FALSE(TrayIcon::pieStep(std::nullopt).has_value()); // the plain icon
    EXPECT_EQ(TrayIcon::pieStep(0.0), TrayIcon::kPieSteps);
    EXPECT_EQ(TrayIcon::pieStep(1.0), 0);
    // Any time left shows some pie.
    EXPECT_EQ(TrayIcon::pieStep(0.999), 1);
    EXPECT_EQ(TrayIcon::pieStep(0.5), TrayIcon::kPieSteps / 2);
}

} // namespace
} // namespace kachirin::win32
