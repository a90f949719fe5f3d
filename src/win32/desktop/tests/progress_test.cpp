// How the task-bar button and the tray icon show a share of the preset run.
#include "desktop/task_bar_button.h"
#include "desktop/tray_icon.h"

#include <gtest/gtest.h>
#include <optional>

namespace kachirin::win32 {
namespace {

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
