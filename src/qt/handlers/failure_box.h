#pragma once

#include <QObject>
#include <QString>
#include <concepts>
#include <exception>

namespace kachirin::handlers {

// What the failure box takes its title from: anything that has the program's
// application title as it stands when the failure comes.
template <typename Source>
concept TitleSource = requires(const Source& source)
{
    {
        source.title()
        } -> std::convertible_to<QString>;
};

// Shows a failure that escaped a handler: its message and "." in the failure
// box, the given title as the box's title, the stop icon and one OK. At most
// one failure box is open at a time; a failure while one is open is dropped.
// Throws nothing.
void showFailure(const QString& title, const std::exception_ptr& failure) noexcept;

// Runs one handler so that no exception leaves it: a failure ends the handler
// where it arose (its later steps do not run) and goes to the failure box.
template <TitleSource Source, typename Handler>
void runHandler(const Source& source, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        QString title;
        try {
            title = source.title();
        } catch (...) {
            // The box comes without a title rather than not at all.
        }
        showFailure(title, failure);
    }
}

// Connects a window's handler to a signal through runHandler. Qt leaves an
// exception that escapes a slot undefined, so every handler is bound this way.
template <typename Sender, typename Signal, typename Window, TitleSource Source>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Window* window,
                                       void (Window::*handler)(), const Source& source)
{
    return QObject::connect(sender, signal, window, [window, handler, &source] {
        runHandler(source, [window, handler] { (window->*handler)(); });
    });
}

} // namespace kachirin::handlers
