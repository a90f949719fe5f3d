#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace kachirin::win32 {

// The box for a failure that escaped a handler: its message and ".", the
// application title as the box's title, the stop icon and one OK. The box
// runs the message loop, so a failure while one is open is dropped rather
// than opening another inside it.
void showFailureBox(HWND owner, const std::wstring& title, const std::exception_ptr& failure) noexcept;

// The text that box shows for the failure.
[[nodiscard]] std::wstring failureText(const std::exception_ptr& failure);

} // namespace kachirin::win32
