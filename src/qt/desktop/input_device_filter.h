#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>

namespace kachirin::desktop {

// Keeps from Qt's X11 input handling the one event it cannot take: the
// change of an input device attached to a device Qt has not registered yet.
// Qt then reads the attachment as a device that is there and ends the
// program. XWayland sends it when the compositor gains a touch device (KWin
// does for its fake input, as remote-input tools and touch screens bring);
// Qt learns of the device from the hierarchy change that follows.
class InputDeviceFilter : public QAbstractNativeEventFilter {
public:
    InputDeviceFilter() = default;
    InputDeviceFilter(const InputDeviceFilter&) = delete;
    InputDeviceFilter& operator=(const InputDeviceFilter&) = delete;
    ~InputDeviceFilter() override = default;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // Whether Qt may be handed this X event (an xcb_generic_event_t).
    [[nodiscard]] bool passes(const void* event) const;
};

} // namespace kachirin::desktop
