#pragma once

#include <windows.h>

#include <array>
#include <cstddef>

namespace kachirin::win32 {

// The program's own window messages and timer, declared here alone: from
// WM_APP up the numbers are the program's to give, one to each.

// The notification-area icon's clicks, to the application window.
inline constexpr UINT kTrayIconMessage = WM_APP + 1;
// To the main window, once a press is over: the control that had the focus
// (wParam), hidden by the press since, hands it on.
inline constexpr UINT kRefocusMessage = WM_APP + 10;

// Every one of them: each in the program's range, with a number of its own.
inline constexpr std::array kProgramMessages{kTrayIconMessage, kRefocusMessage};
static_assert(
    [] {
        for (std::size_t i = 0; i < kProgramMessages.size(); ++i) {
            if (kProgramMessages[i] < WM_APP || kProgramMessages[i] >= 0xC000)
                return false;
            for (std::size_t j = 0; j < i; ++j)
                if (kProgramMessages[j] == kProgramMessages[i])
                    return false;
        }
        return true;
    }(),
    "each program message needs a number of its own from WM_APP up");

// Timer1's timer on the main window.
inline constexpr UINT_PTR kTimer1Id = 1;

} // namespace kachirin::win32
