#include "failure_box.h"

#include "wide.h"

#include <stdexcept>

namespace kachirin::win32 {

namespace {

bool failureBoxOpen = false;

} // namespace

std::wstring failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& known) {
        return widen(known.what()) + L'.';
    } catch (...) {
        return L"不明なエラーです.";
    }
}

void showFailureBox(HWND owner, const std::wstring& title, const std::exception_ptr& failure) noexcept
{
    if (failureBoxOpen)
        return;
    failureBoxOpen = true;
    try {
        MessageBoxW(owner, failureText(failure).c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
    } catch (...) {
        // Nothing can be reported from here: the box itself failed.
    }
    failureBoxOpen = false;
}

} // namespace kachirin::win32
