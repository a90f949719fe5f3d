/*
 * Gives the shared window layer a Windows message box to call with the words it finds for the
 * failure.
 */
#include "failure_box.h"

#include "wide.h"
#include "window/failure_box.h"

namespace kachirin::win32 {

void showFailureBox(HWND owner, const std::wstring& title, const std::exception_ptr& failure) noexcept
{
    window::showFailureBox(failure, [owner, &title](const std::string& text) {
        MessageBoxW(owner, widen(text).c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
    });
}

} // namespace kachirin::win32
