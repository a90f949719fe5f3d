// Starts a program and times it from the exec to the moment the X server maps
// its window of the given title; then, after HOLD ms, reads its resident
// memory and ends it with SIGTERM.
//   launch_probe TITLE HOLD_MS PROGRAM [ARGS...]
// Prints {"mapped_ms":..., "rss_kb":..., "pss_kb":..., "private_kb":...}
// (private: Private_Clean + Private_Dirty); exits 1 when no such
// window is mapped within 30 s.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

// Gives an empty string when the window is gone or the property is missing or of another type,
// since no value comes back then. The length counts 4-byte units, so at most 4096 bytes are read.
std::string textProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr);
    std::string text;
    if (reply != nullptr && reply->format == 8)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

// A window mapped inside a frame that is not yet shown counts too; one already destroyed yields no
// reply and does not count.
bool viewable(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool result = reply != nullptr && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return result;
}

// The field is given with its colon, so that "Pss:" does not match a line such as "Pss_Anon:".
// strtol skips the padding and stops before the unit: "Rss:   5120 kB" gives 5120. Without the
// file or the field the result is -1.
long smapsKb(pid_t pid, const char* field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, length, field) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    }
    return -1;
}

// Waits about 5 s (100 rounds of 50 ms) after SIGTERM before it turns to SIGKILL. Until waitpid
// reaps the child its pid cannot pass to another process.
void end(pid_t pid)
{
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: launch_probe TITLE HOLD_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    const int holdMs = std::atoi(argv[2]);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "launch_probe: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    // Asked for and flushed before the fork, so that the server reports even the first window the
    // program creates.
    const std::uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    xcb_flush(c);
    const auto named = [&](xcb_window_t w) {
        return textProperty(c, w, netWmName, utf8) == title ||
               textProperty(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title;
    };

    const Clock::time_point started = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[3], argv + 3);
        // Reached only when exec fails. The parent is not told and goes on waiting until its
        // deadline.
        std::perror("launch_probe: exec");
        ::_exit(127);
    }

    std::set<xcb_window_t> watched;
    std::set<xcb_window_t> mapped;
    Clock::time_point shown{};
    const Clock::time_point deadline = started + std::chrono::seconds(30);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (shown == Clock::time_point{} && Clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        // With no event queued, wait on the socket for at most 100 ms, so that the deadline is
        // looked at again even when nothing comes.
        if (event == nullptr) {
            if (xcb_connection_has_error(c) != 0)
                break;
            ::poll(&fd, 1, 100);
            continue;
        }
        // Taken before the round trips below, which would otherwise add to the measured time.
        const auto now = Clock::now();
        switch (event->response_type & 0x7F) {
        case XCB_CREATE_NOTIFY: {
            const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (create->parent != root)
                break;
            // Selected on the window itself, since a window manager may move it into a frame, and
            // the root then no longer hears of its mapping.
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, create->window, XCB_CW_EVENT_MASK, &mask);
            watched.insert(create->window);
            // The window may have been mapped before the selection reached the server. This query
            // is handled after the selection, so a mapping is either seen here or reported later
            // by an event.
            if (viewable(c, create->window) && named(create->window))
                shown = now;
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // The root's selection can report the same mapping with the root as event window; only
            // the window's own report is taken.
            if (map->event != map->window || watched.count(map->window) == 0)
                break;
            mapped.insert(map->window);
            if (named(map->window))
                shown = now;
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
            // A title may be set after the mapping; the time is then that of the property change.
            if (mapped.count(property->window) != 0 && named(property->window))
                shown = now;
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    xcb_disconnect(c);
    if (shown == Clock::time_point{}) {
        std::fprintf(stderr, "launch_probe: no window \"%s\" mapped within 30 s\n", title.c_str());
        end(pid);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    const long rss = smapsKb(pid, "Rss:");
    const long pss = smapsKb(pid, "Pss:");
    const long privateKb = smapsKb(pid, "Private_Clean:") + smapsKb(pid, "Private_Dirty:");
    end(pid);
    std::printf("{\"mapped_ms\":%.3f,\"rss_kb\":%ld,\"pss_kb\":%ld,\"private_kb\":%ld}\n",
                std::chrono::duration<double, std::milli>(shown - started).count(), rss, pss, privateKb);
    return 0;
}
