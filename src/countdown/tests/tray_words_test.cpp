#include "countdown/preset_end.h"
#include "countdown/tray_words.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace kachirin::countdown::test {
namespace {

struct WordsCase {
    TrayState state;
    std::string words;
};

TrayState counting(int preset, std::int64_t secondsLeft, TrayEnd ends = {0, 12, 34, 56})
{
    return {true, preset, secondsLeft, ends};
}

TrayState stopped(std::int64_t secondsLeft)
{
    return {false, 1, secondsLeft, {}};
}

TEST(TrayWords, WhileCountingAndStopped)
{
    const WordsCase cases[] = {
        // minute marks, rounded up: the words change as the display reaches 5:00, 4:00
        {counting(1, 5 * 60 + 1), "設定① 残り 6分 (12:34:56 終了予定)"},
        {counting(1, 5 * 60), "設定① 残り 5分 (12:34:56 終了予定)"},
        {counting(1, 4 * 60 + 1), "設定① 残り 5分 (12:34:56 終了予定)"},
        {counting(1, 4 * 60), "設定① 残り 4分 (12:34:56 終了予定)"},
        // the last minute
        {counting(1, 61), "設定① 残り 2分 (12:34:56 終了予定)"},
        {counting(1, 60), "設定① 残り 1分 (12:34:56 終了予定)"},
        {counting(1, 59), "設定① 残り 1分未満 (12:34:56 終了予定)"},
        {counting(1, 1), "設定① 残り 1分未満 (12:34:56 終了予定)"},
        // hours
        {counting(1, 3600), "設定① 残り 1時間 (12:34:56 終了予定)"},
        {counting(1, 3601), "設定① 残り 1時間 1分 (12:34:56 終了予定)"},
        {counting(1, 3600 + 60 * 59 + 1), "設定① 残り 2時間 (12:34:56 終了予定)"},
        {counting(1, 10 * 3600 + 5 * 60), "設定① 残り 10時間 5分 (12:34:56 終了予定)"},
        {counting(1, 999 * 3600 + 59 * 60 + 59), "設定① 残り 1000時間 (12:34:56 終了予定)"},
        // each preset
        {counting(2, 300), "設定② 残り 5分 (12:34:56 終了予定)"},
        {counting(3, 300), "設定③ 残り 5分 (12:34:56 終了予定)"},
        // the end's time of day, past midnight and days ahead
        {counting(1, 300, {0, 0, 3, 0}), "設定① 残り 5分 (0:03:00 終了予定)"},
        {counting(1, 300, {1, 0, 3, 0}), "設定① 残り 5分 (明日 0:03:00 終了予定)"},
        {counting(1, 50 * 3600, {2, 9, 5, 7}), "設定① 残り 50時間 (2日後 9:05:07 終了予定)"},
        {counting(1, 300, {0, 23, 59, 59}), "設定① 残り 5分 (23:59:59 終了予定)"},
        // stopped: the time left as the display shows it
        {stopped(0), "停止中 残り 0時間 00分 00秒"},
        {stopped(4 * 60 + 59), "停止中 残り 0時間 04分 59秒"},
        {stopped(10 * 3600 + 10), "停止中 残り 10時間 00分 10秒"},
        {stopped(999 * 3600 + 59 * 60 + 59), "停止中 残り 999時間 59分 59秒"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trayWords(c.state), c.words) << "counting " << c.state.counting << ", preset "
                                               << c.state.preset << ", " << c.state.secondsLeft << " s left";
}

TEST(TrayWords, ChangeOnlyAtMinuteMarksWhileCounting)
{
    // From 2:00:30 down to the last second: a change as the display reaches
    // each whole minute, and one more as the last minute begins.
    std::string last = trayWords(counting(1, 2 * 3600 + 30));
    int changes = 0;
    for (std::int64_t left = 2 * 3600 + 29; left >= 1; --left) {
        const std::string words = trayWords(counting(1, left));
        if (words == last)
            continue;
        ++changes;
        EXPECT_TRUE(left % 60 == 0 || left == 59) << "changed at " << left << " s left: " << words;
        last = words;
    }
    EXPECT_EQ(changes, 2 * 60 + 1);
}

struct EndStep {
    std::int64_t nowMs;
    std::int64_t secondsLeft;
    std::int64_t endMs;
};

TEST(PresetEnd, KeptThroughJitterTakenAnewWhenTheCountdownSlips)
{
    const EndStep steps[] = {
        {100'000, 300, 400'000},   // START
        {101'040, 299, 400'000},   // ticks a little late or early
        {101'960, 298, 400'000},   // (the next tick, 0.92 s after)
        {102'999, 297, 400'000},   // 999 ms off: still the same second's end
        {105'000, 295, 400'000},   //
        {111'100, 290, 401'100},   // a tick came 1.1 s late: a second lost
        {112'100, 289, 401'100},   //
        {712'100, 288, 1'000'100}, // the computer slept ten minutes
        {705'100, 287, 992'100},   // the clock set back 8 s
        {706'100, 30, 736'100},    // a hand-over to a preset of 30 s
        {707'100, 29, 736'100},    //
    };
    PresetEnd end;
    for (const auto& s : steps)
        EXPECT_EQ(end.update(s.nowMs, s.secondsLeft), s.endMs)
            << "at " << s.nowMs << " ms, " << s.secondsLeft << " s left";
    // Stopped and started again after 0.5 s: the end is taken from the start.
    end.forget();
    EXPECT_EQ(end.update(707'600, 29), 736'600);
}

} // namespace
} // namespace kachirin::countdown::test
