#pragma once

#include "desktop/desktop_presence.h"
#include "desktop/input_device_filter.h"

#include <QApplication>

namespace kachirin::app {

// The application object. The windows' handlers catch their own failures
// (handlers/failure_box.h); a failure that escapes the handling of any other event is
// caught around that event and shown in the same failure box, and the
// program goes on.
// It runs on X11 wherever an X server is there and the user has set no
// QT_QPA_PLATFORM, natively on Wayland only where there is nothing else.
// It names the program "kachirin" (the data folders follow the name) and maps
// the fonts the windows were designed with to the nearest ones installed.
// It also gives screen readers the roles of the program's own widgets, and
// keeps from Qt the X input event that would end it (InputDeviceFilter).
class Application : public QApplication {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Application)

public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
    // The program on the desktop outside its windows; its title is the
    // failure box's title.
    [[nodiscard]] desktop::DesktopPresence& presence();

private:
    desktop::DesktopPresence presence_;
    desktop::InputDeviceFilter inputDevices_;
};

} // namespace kachirin::app
