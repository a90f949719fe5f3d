#pragma once

#include "audio_clip.h"
#include "clip_cache.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace kachirin::chime {

// The chime found, read and decoded on a thread of its own, so that the
// thread that asks (the user-interface thread) never waits on the disk or the
// decoder, whatever the file. The decoded clip is kept while its file is
// unchanged (ClipCache). The thread lives from an ask until the clip has been
// handed over; asks that come meanwhile are folded into the latest.
class ChimeWorker {
public:
    // Finds the sound file (on the worker's thread): its stamp, or
    // std::nullopt when there is none.
    using Find = std::function<std::optional<FileStamp>()>;
    // Takes the clip to play, on the worker's thread.
    using Deliver = std::function<void(const std::shared_ptr<const AudioClip>&)>;

    ChimeWorker(ClipCache::Read read, Deliver deliver);
    // The ask in hand is finished, and nothing more is handed over.
    ~ChimeWorker();
    ChimeWorker(const ChimeWorker&) = delete;
    ChimeWorker& operator=(const ChimeWorker&) = delete;
    ChimeWorker(ChimeWorker&&) = delete;
    ChimeWorker& operator=(ChimeWorker&&) = delete;

    // Returns at once.
    void request(Find find);
    // Returns once every ask so far has been handed over.
    void waitIdle();
    // True from an ask until it has been handed over.
    [[nodiscard]] bool busy() const;

private:
    void run();

    ClipCache cache_; // the worker thread's alone
    Deliver deliver_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    Find pending_; // empty when there is no ask
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kachirin::chime
