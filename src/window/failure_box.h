#pragma once

#include <exception>
#include <functional>
#include <string>

namespace kachirin::window {

// The failure box's text for a failure that escaped a handler: its message
// and ".", or the unknown-failure words and "." for one without a message.
[[nodiscard]] std::string failureText(const std::exception_ptr& failure);

// Shows the failure box for failure through show, which is handed its text
// and returns once the box is closed. The box runs the event loop, so a
// failure while one is open is dropped rather than opening another inside
// it: one box at a time. Throws nothing.
void showFailureBox(const std::exception_ptr& failure,
                    const std::function<void(const std::string& text)>& show) noexcept;

} // namespace kachirin::window
