/*
 * Presents a panel to assistive technology as a leaf with the StatusBar role: child count,
 * look-ups by index and by point, and reverse look-up agree that nothing lies beneath.
 */
#include "accessible_status_bar.h"

namespace kachirin::accessibility {

AccessibleStatusBar::AccessibleStatusBar(QWidget* panel) : QAccessibleWidget(panel, QAccessible::StatusBar) {}

int AccessibleStatusBar::childCount() const
{
    return 0;
}

QAccessibleInterface* AccessibleStatusBar::child(int /*index*/) const
{
    return nullptr;
}

int AccessibleStatusBar::indexOfChild(const QAccessibleInterface* /*child*/) const
{
    return -1;
}

QAccessibleInterface* AccessibleStatusBar::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

} // namespace kachirin::accessibility
