#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kachirin::bench {

// Follows the file SDL's disk driver writes and stamps each onset: the first
// sample that is not silence after at least a fifth of a second of silence
// (or at the very start). Polls every half millisecond from its own thread.
class AudioWatcher {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit AudioWatcher(std::string path);
    ~AudioWatcher();
    AudioWatcher(const AudioWatcher&) = delete;
    AudioWatcher& operator=(const AudioWatcher&) = delete;

    [[nodiscard]] std::vector<TimePoint> onsets() const;

private:
    void run();

    std::string path_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<TimePoint> onsets_;
    std::thread thread_;
};

} // namespace kachirin::bench
