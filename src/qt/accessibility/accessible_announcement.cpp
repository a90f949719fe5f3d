#include "accessible_announcement.h"

#include "announcement.h"

#include <QWidget>

namespace kachirin::accessibility {

AccessibleAnnouncement::AccessibleAnnouncement(Announcement* announcement) : QAccessibleObject(announcement)
{}

Announcement* AccessibleAnnouncement::announcement() const
{
    return static_cast<Announcement*>(object());
}

QAccessibleInterface* AccessibleAnnouncement::parent() const
{
    return QAccessible::queryAccessibleInterface(&announcement()->window());
}

int AccessibleAnnouncement::childCount() const
{
    return 0;
}

QAccessibleInterface* AccessibleAnnouncement::child(int /*index*/) const
{
    return nullptr;
}

int AccessibleAnnouncement::indexOfChild(const QAccessibleInterface* /*child*/) const
{
    return -1;
}

QString AccessibleAnnouncement::text(QAccessible::Text type) const
{
    return type == QAccessible::Name ? announcement()->text() : QString();
}

QAccessible::Role AccessibleAnnouncement::role() const
{
    return QAccessible::Notification;
}

QAccessible::State AccessibleAnnouncement::state() const
{
    QAccessible::State state;
    // Shown with its window, though it draws nothing of its own.
    state.invisible = !announcement()->window().isVisible();
    return state;
}

} // namespace kachirin::accessibility
