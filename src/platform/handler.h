#pragma once

#include <QObject>
#include <exception>

namespace kachirin::platform {

class ApplicationTitle;

// Shows a failure that escaped a handler: its message and "." in the failure
// box, the current application title as the box's title, the stop icon and
// one OK. At most one failure box is open at a time; a failure while one is
// open is dropped. Throws nothing.
void showFailure(const ApplicationTitle& title, const std::exception_ptr& failure) noexcept;

// Runs one handler so that no exception leaves it: a failure ends the handler
// where it arose (its later steps do not run) and goes to the failure box.
template <typename Handler> void runHandler(const ApplicationTitle& title, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        showFailure(title, std::current_exception());
    }
}

// Connects a window's handler to a signal through runHandler. Qt leaves an
// exception that escapes a slot undefined, so every handler is bound this way.
template <typename Sender, typename Signal, typename Window>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Window* window,
                                       void (Window::*handler)(), const ApplicationTitle& title)
{
    return QObject::connect(sender, signal, window, [window, handler, &title] {
        runHandler(title, [window, handler] { (window->*handler)(); });
    });
}

} // namespace kachirin::platform
