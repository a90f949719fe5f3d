#include "countdown/testing/panel_record.h"
#include "countdown/testing/recording_effects.h"
#include "countdown/texts.h"
#include "window/handlers.h"

#include <array>
#include <gtest/gtest.h>

namespace kachirin::window {
namespace {

// The desktop as a record, on a clock that the test moves.
class RecordingPresence final : public Presence {
public:
    std::optional<double> share = -1.0; // nothing shown yet
    std::string words;
    std::int64_t nowMs = 1'000'000;
    std::int64_t lastEndMs = 0;

    void showProgress(std::optional<double> value) override { share = value; }
    void showTrayWords(const std::string& text) override { words = text; }
    [[nodiscard]] std::int64_t wallClockMs() const override { return nowMs; }
    [[nodiscard]] countdown::TrayEnd localEnd(std::int64_t, std::int64_t endMs) const override
    {
        const std::int64_t seconds = endMs / 1000;
        return {0, static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60)};
    }
};

// After each handler's operation: the share of the preset run and the tray words.
TEST(Handlers, EachHandlerShowsTheShareAndTheTrayWords)
{
    using countdown::kTrayLeft;
    const std::string stopped = std::string(countdown::kTrayStopped) + std::string(countdown::kRemaining);
    const std::string counting = std::string(countdown::kPresetNames[0]) + " " + std::string(kTrayLeft);
    struct Step {
        void (Handlers::*handler)();
        std::optional<double> share;
        std::string words;
    };
    // 1:40 from a wall clock at 0:16:40: it ends at 0:18:20, in 2 minutes rounded up.
    const std::array<Step, 7> steps{{
        {&Handlers::start, 0.0, counting + "2分 (0:18:20 終了予定)"},
        {&Handlers::tick, 1.0 / 100, counting + "2分 (0:18:20 終了予定)"},
        {&Handlers::stop, std::nullopt, stopped + " 0時間 01分 39秒"},
        // Started again two seconds later, it ends two seconds later.
        {&Handlers::start, 1.0 / 100, counting + "2分 (0:18:22 終了予定)"},
        {&Handlers::stop, std::nullopt, stopped + " 0時間 01分 39秒"},
        {&Handlers::reset, std::nullopt, stopped + " 0時間 01分 40秒"},
        {&Handlers::clear, std::nullopt, stopped + " 0時間 00分 00秒"},
    }};
    countdown::test::PanelRecord panel;
    panel.setPreset(1, "0", "1", "40");
    countdown::test::RecordingEffects effects(panel);
    RecordingPresence presence;
    Handlers handlers(panel, effects, presence);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        (handlers.*steps[i].handler)();
        presence.nowMs += 1000;
        EXPECT_TRUE(effects.log.empty()) << "step " << i;
        EXPECT_EQ(presence.share, steps[i].share) << "step " << i;
        EXPECT_EQ(presence.words, steps[i].words) << "step " << i;
    }
}

} // namespace
} // namespace kachirin::window
