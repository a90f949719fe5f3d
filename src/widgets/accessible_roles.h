#pragma once

namespace kachirin::widgets {

// Makes the program's own widgets known to screen readers: a preset field is a
// spin button, and a window built on a plain QWidget (which Qt would expose as
// a mere filler) takes the role its class names in
// Q_CLASSINFO("AccessibleRole", "<a QAccessible::Role key>"), for instance
// "Window" for a frame or "AlertMessage" for an alert. Installed once by the
// application object; installing it again changes nothing.
void installAccessibility();

} // namespace kachirin::widgets
