#pragma once

#include <QString>

namespace kachirin::widgets {

// A modal error box: stop icon, the text, one "OK" that Enter and Escape both
// press, centred on the screen. Returns once the user has closed it.
void showErrorBox(const QString& title, const QString& text);

} // namespace kachirin::widgets
