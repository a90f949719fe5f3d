#pragma once

class QWidget;

namespace kachirin::accessibility {

// Makes the program's own widgets known to screen readers: a preset field is a
// spin button, a check box gives its access key, an Announcement is a
// notification, and a window built on a plain QWidget (which Qt would expose
// as a mere filler) takes the role its class names in
// Q_CLASSINFO("AccessibleRole", "<a QAccessible::Role key>"), for instance
// "Window" for a frame or "AlertMessage" for an alert. A preset field's inner
// editor tells its caret and selection as the field's, once the field has been
// announced as the focus. Installed once by the application object;
// installing it again changes nothing.
void installAccessibility();

// Exposes panel as its window's status bar (see AccessibleStatusBar): one
// object read by its accessible name. Called before the panel is first shown.
void exposeAsStatusBar(QWidget& panel);

} // namespace kachirin::accessibility
