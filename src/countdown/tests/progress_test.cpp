#include "countdown/progress.h"
#include "countdown_fixture.h"

#include <optional>

namespace kachirin::countdown::test {
namespace {

// The real operations on a panel record, each followed by the progress as
// the main window follows it.
class ProgressTest : public CountdownTest {
protected:
    Progress progress;

    void run(Operation operation)
    {
        switch (operation) {
        case Operation::Start:
            start(panel, effects);
            break;
        case Operation::Stop:
            stop(panel);
            break;
        case Operation::Tick:
            tick(panel, effects);
            break;
        case Operation::Reset:
            reset(panel);
            break;
        case Operation::Clear:
            clear(panel);
            break;
        }
        progress.update(operation, panel);
    }

    void runTicks(int n)
    {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(panel.timer) << "tick " << i + 1 << " would come with the timer off";
            run(Operation::Tick);
        }
    }

    [[nodiscard]] double shown() const
    {
        const std::optional<double> value = progress.value();
        EXPECT_TRUE(value.has_value());
        const double share = value.value_or(-1.0);
        EXPECT_GE(share, 0.0);
        EXPECT_LE(share, 1.0);
        return share;
    }
};

TEST_F(ProgressTest, RisesOverEachPresetAndStartsAgainAtTheHandOver)
{
    panel.setPreset(1, "0", "0", "4");
    panel.setPreset(2, "0", "0", "2");
    EXPECT_FALSE(progress.value().has_value());
    run(Operation::Start);
    EXPECT_DOUBLE_EQ(shown(), 0.0);
    EXPECT_EQ(progress.loadedSeconds(), 4);
    const double withinPreset1[] = {0.25, 0.5, 0.75};
    for (const double expected : withinPreset1) {
        runTicks(1);
        EXPECT_DOUBLE_EQ(shown(), expected);
    }
    runTicks(1); // 1 s left: the hand-over loads preset 2
    EXPECT_EQ(panel.activePreset(), 2);
    EXPECT_EQ(progress.loadedSeconds(), 2);
    EXPECT_DOUBLE_EQ(shown(), 0.0);
    runTicks(1);
    EXPECT_DOUBLE_EQ(shown(), 0.5);
    runTicks(1); // the last expiry stops the countdown
    EXPECT_TRUE(panel.stopped());
    EXPECT_FALSE(progress.value().has_value());
}

TEST_F(ProgressTest, AHandOverToAPresetOfOneSecondStillStartsAgain)
{
    // Before and after the hand-over the display reads 0:00:01.
    panel.setPreset(1, "0", "0", "2");
    panel.setPreset(2, "0", "0", "1");
    run(Operation::Start);
    runTicks(1);
    EXPECT_DOUBLE_EQ(shown(), 0.5);
    runTicks(1);
    EXPECT_EQ(panel.activePreset(), 2);
    EXPECT_DOUBLE_EQ(shown(), 0.0);
}

TEST_F(ProgressTest, StopHidesItAndStartCarriesOn)
{
    panel.setPreset(1, "0", "1", "40"); // 100 s
    run(Operation::Start);
    runTicks(25);
    EXPECT_DOUBLE_EQ(shown(), 0.25);
    run(Operation::Stop);
    EXPECT_FALSE(progress.value().has_value());
    run(Operation::Start);
    EXPECT_DOUBLE_EQ(shown(), 0.25);
    EXPECT_EQ(progress.loadedSeconds(), 100);
}

TEST_F(ProgressTest, ResetLoadsAfreshAndClearForgetsTheLoadedTime)
{
    panel.setPreset(1, "0", "0", "10");
    run(Operation::Start);
    runTicks(5);
    run(Operation::Stop);
    panel.setPreset(1, "0", "0", "20");
    run(Operation::Reset);
    EXPECT_FALSE(progress.value().has_value());
    EXPECT_EQ(progress.loadedSeconds(), 20);
    run(Operation::Start);
    EXPECT_DOUBLE_EQ(shown(), 0.0);
    runTicks(5);
    EXPECT_DOUBLE_EQ(shown(), 0.25);
    run(Operation::Stop);
    run(Operation::Clear);
    EXPECT_FALSE(progress.value().has_value());
    EXPECT_EQ(progress.loadedSeconds(), 0);
}

TEST_F(ProgressTest, EditsAndSelectorMovesWhileCountingLoadNothing)
{
    panel.setPreset(1, "0", "0", "10");
    panel.setPreset(2, "0", "0", "3");
    run(Operation::Start);
    runTicks(2);
    // The preset being counted grows, another shrinks, the selector moves to 設定②.
    panel.setPreset(1, "0", "5", "0");
    panel.setPreset(2, "0", "0", "1");
    panel.setSelectorFlag(2, true);
    runTicks(1);
    EXPECT_EQ(progress.loadedSeconds(), 10);
    EXPECT_DOUBLE_EQ(shown(), 0.3);
    runTicks(6); // display at 0:00:01
    EXPECT_DOUBLE_EQ(shown(), 0.9);
    // From 設定② the hand-over goes to 設定③, empty here: the countdown ends.
    runTicks(1);
    EXPECT_TRUE(panel.stopped());
    EXPECT_FALSE(progress.value().has_value());
}

TEST_F(ProgressTest, ADisplayBeyondTheLoadedTimeReadsAsNoneElapsed)
{
    // The display as odd input can leave it: more than was ever loaded.
    panel.setPreset(1, "0", "0", "10");
    run(Operation::Start);
    runTicks(3);
    run(Operation::Stop);
    // Changed behind the operations' back, so nothing loads it.
    panel.display = {"0", "75", "00"};
    progress.update(Operation::Stop, panel);
    run(Operation::Start); // carries on: the display is not at zero
    EXPECT_DOUBLE_EQ(shown(), 0.0);
    runTicks(1);
    EXPECT_DOUBLE_EQ(shown(), 0.0);
}

TEST_F(ProgressTest, ASetOneMessageOnATickHidesIt)
{
    panel.setPreset(1, "0", "0", "10");
    run(Operation::Start);
    runTicks(2);
    panel.setPreset(1, "0", "0", "0");
    run(Operation::Tick);
    EXPECT_TRUE(panel.stopped());
    EXPECT_FALSE(progress.value().has_value());
}

} // namespace
} // namespace kachirin::countdown::test
