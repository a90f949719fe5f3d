/*
 * Turns the X client message that announces a tray into the trayStarted() signal. follow() fetches
 * both atoms before it installs the filter on the application, and the destructor takes the filter
 * out again. The filter returns false on every path, so Qt still handles each event itself.
 */
#include "xembed_tray_watch.h"

#include "x11.h"

#include <QCoreApplication>
#include <array>
#include <xcb/xcb.h>

namespace kachirin::desktop {

XEmbedTrayWatch::XEmbedTrayWatch(QObject* parent) : QObject(parent) {}

XEmbedTrayWatch::~XEmbedTrayWatch()
{
    if (following_ && qApp != nullptr)
        qApp->removeNativeEventFilter(this);
}

void XEmbedTrayWatch::follow()
{
    xcb_connection_t* connection = x11::connection();
    if (following_ || connection == nullptr)
        return;
    const auto atoms = x11::atoms(connection, std::array<const char*, 2>{"MANAGER", "_NET_SYSTEM_TRAY_S0"});
    managerAtom_ = atoms[0];
    selectionAtom_ = atoms[1];
    following_ = true;
    qApp->installNativeEventFilter(this);
}

bool XEmbedTrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t" || managerAtom_ == XCB_ATOM_NONE)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->type == managerAtom_ && client->format == 32 && client->data.data32[1] == selectionAtom_)
        Q_EMIT trayStarted();
    return false;
}

} // namespace kachirin::desktop
