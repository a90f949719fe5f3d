#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace kachirin::win32 {

// The box for a failure that escaped a handler: its words and the
// one-box-at-a-time rule are the window layer's (window/failure_box.h), the
// application title the box's title, with the stop icon and one OK.
void showFailureBox(HWND owner, const std::wstring& title, const std::exception_ptr& failure) noexcept;

} // namespace kachirin::win32
