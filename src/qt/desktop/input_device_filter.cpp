/*
 * Screens native X events ahead of Qt and drops a device-changed event whose source device hangs
 * on one missing from Qt's list. The checks run from cheap to dear: event type, extension, reason,
 * and last a query to the server. What cannot be decided, for want of a connection or a reply,
 * goes on to Qt.
 */
#include "input_device_filter.h"

#include "x11.h"

#include <QByteArray>
#include <QInputDevice>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace kachirin::desktop {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); } // xcb hands out malloc()ed replies
};

bool registeredWithQt(std::uint16_t deviceId)
{
    const QList<const QInputDevice*> devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(),
                       [deviceId](const QInputDevice* device) { return device->systemId() == deviceId; });
}

// Whether the device the server has under this id hangs on a device Qt knows.
// A device that is gone passes: Qt asks the server too and leaves it.
bool attachedToRegistered(xcb_connection_t* connection, std::uint16_t deviceId)
{
    // Waits for the server's answer; with no error pointer given, a failed query just yields null.
    const std::unique_ptr<xcb_input_xi_query_device_reply_t, FreeReply> reply(xcb_input_xi_query_device_reply(
        connection, xcb_input_xi_query_device(connection, deviceId), nullptr));
    if (reply == nullptr || reply->num_infos == 0)
        return true;
    const xcb_input_xi_device_info_t* info = xcb_input_xi_query_device_infos_iterator(reply.get()).data;
    return registeredWithQt(info->attachment);
}

} // namespace

bool InputDeviceFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    // True makes Qt drop the event. The type is tested first because passes() casts the message
    // unchecked.
    return eventType == "xcb_generic_event_t" && !passes(message);
}

bool InputDeviceFilter::passes(const void* event) const
{
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(event);
    // The top bit marks events sent by another client: 0xA3 & 0x7F is 0x23, XCB_GE_GENERIC.
    if ((generic->response_type & 0x7F) != XCB_GE_GENERIC || generic->event_type != XCB_INPUT_DEVICE_CHANGED)
        return true;
    xcb_connection_t* connection = x11::connection();
    if (connection == nullptr)
        return true;
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &xcb_input_id);
    // Generic event numbers repeat between extensions, so the opcode must match before the cast
    // below.
    if (input == nullptr || !input->present || generic->extension != input->major_opcode)
        return true;
    const auto* changed = static_cast<const xcb_input_device_changed_event_t*>(event);
    return changed->reason != XCB_INPUT_CHANGE_REASON_DEVICE_CHANGE ||
           attachedToRegistered(connection, changed->sourceid);
}

} // namespace kachirin::desktop
