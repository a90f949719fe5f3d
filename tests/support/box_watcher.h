#pragma once

#include <functional>

class QMessageBox;
class QObject;

namespace kachirin::testing {

// Runs check on the modal message box as soon as one is up, however long it
// takes to come, then closes the box if check left it open, so that a failed
// check never leaves the test waiting in the box's event loop. Stops with the
// context object.
void whenBoxOpens(QObject* context, std::function<void(QMessageBox*)> check);

} // namespace kachirin::testing
