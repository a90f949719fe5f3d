/*
 * Holds at most one waiting ask and one thread, with pending_, running_ and stopping_ guarded by
 * mutex_. The thread takes asks until none is left, and releases the lock while it finds, decodes
 * and delivers, so deliver_ may itself call request().
 */
#include "chime_worker.h"

namespace kachirin::chime {

ChimeWorker::ChimeWorker(ClipCache::Read read, Deliver deliver)
    : cache_(std::move(read)), deliver_(std::move(deliver))
{}

ChimeWorker::~ChimeWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        pending_ = nullptr;
    }
    // Joined without the lock, which run() needs to finish.
    if (thread_.joinable())
        thread_.join();
}

void ChimeWorker::request(Find find)
{
    std::lock_guard lock(mutex_);
    pending_ = std::move(find);
    if (running_)
        return;
    // The old thread cleared running_ under the lock held here, so it needs the mutex no more;
    // assigning over a joinable std::thread would end the program.
    if (thread_.joinable())
        thread_.join(); // it has ended, or is just ending
    running_ = true;
    thread_ = std::thread(&ChimeWorker::run, this);
}

void ChimeWorker::waitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
}

bool ChimeWorker::busy() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

void ChimeWorker::run()
{
    std::unique_lock lock(mutex_);
    while (pending_ && !stopping_) {
        const Find find = std::move(pending_);
        pending_ = nullptr;
        lock.unlock();
        const std::shared_ptr<const AudioClip> clip = cache_.clipFor(find());
        lock.lock();
        if (stopping_)
            break;
        lock.unlock();
        // The destructor joins this thread, so it waits for this hand-over.
        deliver_(clip);
        lock.lock();
    }
    running_ = false;
    idle_.notify_all();
}

} // namespace kachirin::chime
