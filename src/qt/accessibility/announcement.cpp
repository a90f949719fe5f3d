#include "announcement.h"

#include <QAccessible>
#include <QWidget>
#include <utility>

namespace kachirin::accessibility {

Announcement::Announcement(QWidget& window, QString text) : QObject(&window), text_(std::move(text)) {}

Announcement::~Announcement() = default;

QWidget& Announcement::window() const
{
    // Its parent from the start, and it lives no longer than its window.
    return *static_cast<QWidget*>(parent());
}

const QString& Announcement::text() const
{
    return text_;
}

void Announcement::announce()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace kachirin::accessibility
