/*
 * Turns a captured exception into a line of text and hands it to the caller's show function, with
 * one flag for the whole program turning away nested calls.
 */
#include "failure_box.h"

#include "countdown/texts.h"

#include <stdexcept>

namespace kachirin::window {

namespace {

bool failureBoxOpen = false;

} // namespace

std::string failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& known) {
        return std::string(known.what()) + '.';
    } catch (...) {
        return std::string(countdown::kUnknownFailure) + '.';
    }
}

void showFailureBox(const std::exception_ptr& failure,
                    const std::function<void(const std::string& text)>& show) noexcept
{
    if (failureBoxOpen)
        return;
    failureBoxOpen = true;
    try {
        show(failureText(failure));
    } catch (...) {
        // Nothing can be reported from here: the box itself failed.
    }
    // Reached after a throw too, since the catch swallows it; were the flag left set, no later
    // failure would be shown.
    failureBoxOpen = false;
}

} // namespace kachirin::window
