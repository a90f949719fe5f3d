#pragma once

#include <windows.h>

namespace kachirin::win32 {

// Registers the class once per process; false when the system refuses it.
bool registerWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background, bool withIcon);

// The program's icon at the system's size for small or large icons.
[[nodiscard]] HICON programIcon(bool small);

} // namespace kachirin::win32
