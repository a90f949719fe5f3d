#include "application.h"

#include "accessibility.h"
#include "fonts.h"
#include "handler.h"
#include "session_bus.h"

namespace kachirin::platform {

namespace {

// Runs before the QApplication is made: Qt asks for the session bus early.
int& beforeQt(int& argc)
{
    SessionBus::preventAutolaunch();
    return argc;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(beforeQt(argc), argv)
{
    // No organisation name: it would add a level to the data folders (kachirin/kachirin).
    setApplicationName(QStringLiteral("kachirin"));
    substituteDesignFonts();
    installAccessibility();
}

Application::~Application() = default;

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runHandler(title_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

ApplicationTitle& Application::title()
{
    return title_;
}

} // namespace kachirin::platform
