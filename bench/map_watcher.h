#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace kachirin::bench {

// Watches one X window from a connection and a thread of its own, so that the
// moment the server maps it is stamped even while the program's own thread is
// still busy inside a handler.
class MapWatcher {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit MapWatcher(std::uint32_t window);
    ~MapWatcher();
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    [[nodiscard]] bool ok() const { return connection_ != nullptr; }
    [[nodiscard]] std::vector<TimePoint> maps() const;

private:
    void run();

    xcb_connection_t* connection_ = nullptr;
    int wakeFds_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::vector<TimePoint> maps_;
    std::thread thread_;
};

} // namespace kachirin::bench
