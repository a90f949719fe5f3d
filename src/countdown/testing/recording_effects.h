#pragma once

#include "countdown/effects.h"
#include "countdown/panel.h"
#include "countdown/texts.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace kachirin::countdown::test {

enum class Effect { SetOneMessage, TimeUpWindow, Sound };

inline void PrintTo(Effect e, std::ostream* os)
{
    switch (e) {
    case Effect::SetOneMessage:
        *os << "SetOneMessage";
        break;
    case Effect::TimeUpWindow:
        *os << "TimeUpWindow";
        break;
    case Effect::Sound:
        *os << "Sound";
        break;
    }
}

// Records what the operations ask of the outside world, in order, and counts
// the effects asked for out of place.
class RecordingEffects final : public Effects {
public:
    explicit RecordingEffects(const Panel& panel) : panel_(panel) {}

    std::vector<Effect> log;
    std::vector<std::string> soundFiles;
    // One entry per set-1 message: whether the timer was already off then.
    std::vector<bool> timerOffAtSetOne;

    void showSetOneMessage() override
    {
        log.push_back(Effect::SetOneMessage);
        timerOffAtSetOne.push_back(!panel_.timerOn());
        ++counts_[static_cast<int>(Effect::SetOneMessage)];
        if (panel_.timerOn())
            ++setOneWithTimerOn_;
    }
    void showTimeUpWindow() override
    {
        log.push_back(Effect::TimeUpWindow);
        ++counts_[static_cast<int>(Effect::TimeUpWindow)];
    }
    void playSound(const std::string& fileName) override
    {
        log.push_back(Effect::Sound);
        soundFiles.push_back(fileName);
        // Each chime follows its own time-up window.
        if (count(Effect::Sound) != count(Effect::TimeUpWindow) - 1)
            ++soundsOutOfPlace_;
        if (fileName != kChimeFile)
            ++otherSounds_;
        ++counts_[static_cast<int>(Effect::Sound)];
    }

    // Kept as counters: a long session asks after every event.
    [[nodiscard]] long count(Effect e) const { return counts_[static_cast<int>(e)]; }
    [[nodiscard]] bool timerAlwaysOffAtSetOne() const { return setOneWithTimerOn_ == 0; }
    [[nodiscard]] bool soundsInPlace() const { return soundsOutOfPlace_ == 0; }
    [[nodiscard]] bool onlyTheChime() const { return otherSounds_ == 0; }

    void forget()
    {
        log.clear();
        soundFiles.clear();
        timerOffAtSetOne.clear();
        counts_ = {};
        setOneWithTimerOn_ = 0;
        soundsOutOfPlace_ = 0;
        otherSounds_ = 0;
    }

private:
    const Panel& panel_;
    std::array<long, 3> counts_{};
    long setOneWithTimerOn_ = 0;
    long soundsOutOfPlace_ = 0;
    long otherSounds_ = 0;
};

} // namespace kachirin::countdown::test
