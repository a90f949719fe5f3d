#pragma once

#include "sound/chime_module.h"

#include <SDL.h>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace kachirin::sound::module {

// One chime at a time through SDL's audio, on a thread of its own that lives
// from a play until the chime has played out: it starts the audio system,
// opens the device, plays, then closes the device and stops the audio system.
// Between chimes no thread of it runs, and a lost device or sound server is
// found afresh at the next play. The user-interface thread never waits on
// the sound server.
class ChimePlayer {
public:
    ChimePlayer() = default;
    ~ChimePlayer();
    ChimePlayer(const ChimePlayer&) = delete;
    ChimePlayer& operator=(const ChimePlayer&) = delete;
    ChimePlayer(ChimePlayer&&) = delete;
    ChimePlayer& operator=(ChimePlayer&&) = delete;

    void play(const ChimeClip* clips, std::size_t count);
    [[nodiscard]] bool busy() const;
    void setKeepsDevice(bool keeps);
    void release();

private:
    struct Clip {
        std::vector<std::int16_t> samples;
        int sampleRate;
        int channels;
    };

    void run();
    void serve(std::unique_lock<std::mutex>& lock);
    bool start(const std::vector<Clip>& clips);
    bool open(int sampleRate, int channels);
    [[nodiscard]] int queuedMs() const;
    void letGo();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Clip> pending_; // a play not yet started; empty when none
    bool running_ = false;      // the thread is there
    bool stopping_ = false;
    bool keepsDevice_ = false;
    std::thread thread_;

    // The thread's own.
    bool started_ = false;
    SDL_AudioDeviceID device_ = 0;
    int deviceRate_ = 0;
    int deviceChannels_ = 0;
};

} // namespace kachirin::sound::module
