#include "failure_box.h"

#include "countdown/texts.h"
#include "widgets/error_box.h"

namespace kachirin::handlers {

namespace {

// The box runs the event loop, so a failure inside it would open another box
// inside this one; such a failure is dropped instead.
bool failureBoxOpen = false;

QString messageOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& known) {
        return QString::fromUtf8(known.what());
    } catch (...) {
        return QString::fromUtf8(countdown::kUnknownFailure);
    }
}

} // namespace

void showFailure(const QString& title, const std::exception_ptr& failure) noexcept
{
    if (failureBoxOpen)
        return;
    failureBoxOpen = true;
    try {
        widgets::showErrorBox(title, messageOf(failure) + QLatin1Char('.'));
    } catch (...) {
        // Nothing can be reported from here: the box itself failed.
    }
    failureBoxOpen = false;
}

} // namespace kachirin::handlers
