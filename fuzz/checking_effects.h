#pragma once

#include "countdown/effects.h"
#include "countdown/panel.h"

#include <string>

namespace kachirin::fuzz {

// Stands in for the windows and the sound, and aborts when an operation asks
// for an effect in a state where the window could not honour it.
class CheckingEffects final : public countdown::Effects {
public:
    explicit CheckingEffects(const countdown::Panel& panel) : panel_(panel) {}

    void showSetOneMessage() override;
    void showTimeUpWindow() override;
    void playSound(const std::string& fileName) override;

    [[nodiscard]] int timeUps() const { return timeUps_; }
    [[nodiscard]] int sounds() const { return sounds_; }

private:
    const countdown::Panel& panel_;
    int timeUps_ = 0;
    int sounds_ = 0;
};

} // namespace kachirin::fuzz
