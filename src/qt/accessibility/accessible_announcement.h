#pragma once

#include <QAccessibleObject>

namespace kachirin::accessibility {

class Announcement;

// An Announcement as screen readers meet it: a notification named with its
// words, a part of its window that is not among the window's children (flat
// review and the window's own reading pass it over).
class AccessibleAnnouncement : public QAccessibleObject {
public:
    explicit AccessibleAnnouncement(Announcement* announcement);

    [[nodiscard]] QAccessibleInterface* parent() const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QString text(QAccessible::Text type) const override;
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;

private:
    [[nodiscard]] Announcement* announcement() const;
};

} // namespace kachirin::accessibility
