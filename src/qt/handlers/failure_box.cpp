/*
 * Gives the window layer a callback that shows the failure's text, converted from UTF-8, under the
 * given title.
 */
#include "failure_box.h"

#include "widgets/error_box.h"
#include "window/failure_box.h"

namespace kachirin::handlers {

void showFailure(const QString& title, const std::exception_ptr& failure) noexcept
{
    window::showFailureBox(failure, [&title](const std::string& text) {
        widgets::showErrorBox(title, QString::fromStdString(text));
    });
}

} // namespace kachirin::handlers
