#pragma once

// Resource identifiers, shared by kachirin.rc and the code.
#define KACHIRIN_MAIN_ICON 1

#ifdef __cplusplus
namespace kachirin::win32 {
inline constexpr int kMainIcon = KACHIRIN_MAIN_ICON;
} // namespace kachirin::win32
#endif
