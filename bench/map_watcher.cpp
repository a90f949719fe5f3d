/*
 * Opens a second X connection, selects structure events on the given window and stamps each map
 * event on a thread. That thread sleeps in poll on the X socket and a pipe; the destructor writes
 * a byte to the pipe to end it. The stamps are shared under the mutex.
 */
#include "map_watcher.h"

#include <cstdlib>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace kachirin::bench {

MapWatcher::MapWatcher(std::uint32_t window)
{
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0 || ::pipe(wakeFds_) != 0) {
        // A connection in error must be released too; the null pointer then makes ok() false.
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    thread_ = std::thread([this] { run(); });
}

MapWatcher::~MapWatcher()
{
    if (thread_.joinable()) {
        const char stop = 0;
        (void)!::write(wakeFds_[1], &stop, 1);
        // Joined before the descriptors and the connection go, as the thread uses both.
        thread_.join();
    }
    for (const int fd : wakeFds_) {
        if (fd >= 0)
            ::close(fd);
    }
    if (connection_ != nullptr)
        xcb_disconnect(connection_);
}

std::vector<MapWatcher::TimePoint> MapWatcher::maps() const
{
    const std::lock_guard lock(mutex_);
    return maps_;
}

void MapWatcher::run()
{
    pollfd fds[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    for (;;) {
        // Drained before poll, which cannot see events xcb has already read into its queue.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const auto now = std::chrono::steady_clock::now();
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const std::lock_guard lock(mutex_);
                maps_.push_back(now);
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection_) != 0)
            return;
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0)
            return;
    }
}

} // namespace kachirin::bench
