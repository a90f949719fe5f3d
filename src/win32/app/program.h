#pragma once

namespace kachirin::win32 {

// Start-up and run loop: the application window with the application title,
// the main window, the notice (hidden), then the message loop until the main
// window is closed. The exit code: 0 after a normal run; 1, after a message
// that says why, when a window cannot be built. Arguments change nothing.
[[nodiscard]] int runProgram();

} // namespace kachirin::win32
