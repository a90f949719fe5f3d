#pragma once

#include <SDL.h>
#include <cstddef>
#include <cstdint>

namespace kachirin::platform::chime {

// One chime at a time through SDL's audio. The audio system is started and the
// device opened for a chime, and both are let go once it has played out, so
// that between chimes no audio thread runs and a lost device or sound server
// is found afresh.
class ChimePlayer {
public:
    ChimePlayer() = default;
    ~ChimePlayer();
    ChimePlayer(const ChimePlayer&) = delete;
    ChimePlayer& operator=(const ChimePlayer&) = delete;
    ChimePlayer(ChimePlayer&&) = delete;
    ChimePlayer& operator=(ChimePlayer&&) = delete;

    bool play(const std::int16_t* samples, std::size_t count, int sampleRate, int channels);
    [[nodiscard]] int queuedMs() const;
    void release();

private:
    bool start();
    bool open(int sampleRate, int channels);
    void closeDevice();

    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    int deviceRate_ = 0;
    int deviceChannels_ = 0;
};

} // namespace kachirin::platform::chime
