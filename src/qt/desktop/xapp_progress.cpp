/*
 * Keeps two X properties on a window in step with a progress percentage and remembers the last
 * value written, so that an unchanged one costs no X request. The window and the atoms are found
 * first, and the memory moves only after the requests are queued; forget() empties it.
 */
#include "xapp_progress.h"

#include "x11.h"

#include <array>
#include <xcb/xcb.h>

namespace kachirin::desktop {

void XAppProgress::forget()
{
    writtenPercent_.reset();
    written_ = false;
}

void XAppProgress::write(const QWidget* window, std::optional<int> percent)
{
    if (percent == writtenPercent_ && (percent.has_value() || !written_))
        return;
    // Nothing to clear on a window never written to.
    if (!percent.has_value() && !written_)
        return;
    const std::optional<xcb_window_t> native = x11::nativeWindow(window);
    if (!native.has_value())
        return;
    xcb_connection_t* connection = x11::connection();
    const auto [progressAtom, pulseAtom] = x11::atoms(
        connection, std::array<const char*, 2>{"_NET_WM_XAPP_PROGRESS", "_NET_WM_XAPP_PROGRESS_PULSE"});
    // Leaving before the memory is updated lets the next call with the same percent try again.
    if (progressAtom == XCB_ATOM_NONE || pulseAtom == XCB_ATOM_NONE)
        return;
    if (percent.has_value()) {
        const std::uint32_t value = static_cast<std::uint32_t>(*percent);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, *native, progressAtom, XCB_ATOM_CARDINAL, 32,
                            1, &value);
        // Going from 30 to 31 rewrites the progress alone.
        if (!written_) {
            // A measured share, not the busy pulse.
            const std::uint32_t noPulse = 0;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, *native, pulseAtom, XCB_ATOM_CARDINAL, 32,
                                1, &noPulse);
        }
        written_ = true;
    } else {
        xcb_delete_property(connection, *native, progressAtom);
        xcb_delete_property(connection, *native, pulseAtom);
        written_ = false;
    }
    writtenPercent_ = percent;
    // Xcb only queues the requests above; this sends them.
    xcb_flush(connection);
}

} // namespace kachirin::desktop
