#include "application.h"

#include "accessibility/accessible_roles.h"
#include "desktop/session_bus.h"
#include "handlers/failure_box.h"
#include "widgets/fonts.h"

namespace kachirin::app {

namespace {

// Where the user has chosen no Qt platform, an X server that is reachable
// (XWayland in a Wayland session too) is taken over native Wayland: only on
// X11 does the notice stay above, are the windows centred and does the
// application title reach the task bar. Wayland stays the fallback, should
// that X server not answer, and is the choice where it is all there is.
void chooseWindowSystem()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (x11)
        qputenv("QT_QPA_PLATFORM", wayland ? "xcb;wayland" : "xcb");
    else if (wayland)
        qputenv("QT_QPA_PLATFORM", "wayland");
}

// Runs before the QApplication is made: Qt picks its platform and asks for
// the session bus early.
int& beforeQt(int& argc)
{
    chooseWindowSystem();
    desktop::SessionBus::preventAutolaunch();
    return argc;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(beforeQt(argc), argv)
{
    // No organisation name: it would add a level to the data folders (kachirin/kachirin).
    setApplicationName(QStringLiteral("kachirin"));
    widgets::substituteDesignFonts();
    accessibility::installAccessibility();
    if (platformName() == QStringLiteral("xcb"))
        installNativeEventFilter(&inputDevices_);
}

Application::~Application() = default;

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    handlers::runHandler(presence_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

desktop::DesktopPresence& Application::presence()
{
    return presence_;
}

} // namespace kachirin::app
