/*
 * Polls a growing file of 16-bit samples from a thread that the constructor starts and the
 * destructor stops and joins. The thread reads whatever was appended, counts zero samples in a row
 * and stamps the first non-zero one after a long enough run. Only the stamps are shared, under the
 * mutex.
 */
#include "audio_watcher.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kachirin::bench {

namespace {

// Samples of silence before a sound counts as a new onset: 0.2 s at up to 48 kHz stereo.
constexpr std::int64_t kSilentSamples = 19200;

} // namespace

AudioWatcher::AudioWatcher(std::string path) : path_(std::move(path))
{
    thread_ = std::thread([this] { run(); });
}

AudioWatcher::~AudioWatcher()
{
    stop_ = true;
    thread_.join();
}

std::vector<AudioWatcher::TimePoint> AudioWatcher::onsets() const
{
    const std::lock_guard lock(mutex_);
    return onsets_;
}

void AudioWatcher::run()
{
    int fd = -1;
    std::int64_t silent = kSilentSamples; // so that the first sound counts
    std::vector<unsigned char> buffer(1 << 16);
    std::size_t carry = 0; // an odd byte left from the last read
    while (!stop_) {
        // The file may not exist yet, so opening is retried each round.
        if (fd < 0)
            fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            for (;;) {
                const ssize_t got = ::read(fd, buffer.data() + carry, buffer.size() - carry);
                // At the end of the file read gives 0; the descriptor keeps its place for the next
                // round.
                if (got <= 0)
                    break;
                // One stamp serves every sample of this read.
                const auto now = std::chrono::steady_clock::now();
                const std::size_t bytes = carry + static_cast<std::size_t>(got);
                for (std::size_t i = 0; i + 1 < bytes; i += 2) {
                    std::int16_t sample = 0;
                    std::memcpy(&sample, buffer.data() + i, 2);
                    if (sample == 0) {
                        ++silent;
                        continue;
                    }
                    if (silent >= kSilentSamples) {
                        const std::lock_guard lock(mutex_);
                        onsets_.push_back(now);
                    }
                    silent = 0;
                }
                // Half a sample moves to the front, where the next read completes it.
                carry = bytes % 2;
                if (carry != 0)
                    buffer[0] = buffer[bytes - 1];
            }
        }
        ::usleep(500);
    }
    if (fd >= 0)
        ::close(fd);
}

} // namespace kachirin::bench
