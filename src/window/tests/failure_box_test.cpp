/*
 * Checks the text made for a failure, and that a box opened from within another is dropped without
 * blocking the next.
 */
#include "countdown/texts.h"
#include "window/failure_box.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace kachirin::window {
namespace {

TEST(FailureBox, SaysTheMessageAndAFullStop)
{
    EXPECT_EQ(failureText(std::make_exception_ptr(std::runtime_error(std::string(countdown::kNoTimer)))),
              std::string(countdown::kNoTimer) + ".");
    // An int does not derive from std::exception, so it has no message to show.
    EXPECT_EQ(failureText(std::make_exception_ptr(42)), std::string(countdown::kUnknownFailure) + ".");
}

// A failure while the box is open is dropped; once it is closed the next one shows.
TEST(FailureBox, OneBoxAtATime)
{
    std::vector<std::string> shown;
    const auto failure = std::make_exception_ptr(std::runtime_error("outer"));
    // The nested call finds the flag set and never runs its lambda. The throw after it is
    // swallowed and the flag cleared, so the next call shows: two entries, neither of them the
    // inner one.
    showFailureBox(failure, [&shown](const std::string& text) {
        shown.push_back(text);
        showFailureBox(std::make_exception_ptr(std::runtime_error("inner")),
                       [&shown](const std::string& inner) { shown.push_back(inner); });
        throw std::runtime_error("the box itself failed");
    });
    showFailureBox(failure, [&shown](const std::string& text) { shown.push_back(text); });
    EXPECT_EQ(shown, (std::vector<std::string>{"outer.", "outer."}));
}

} // namespace
} // namespace kachirin::window
