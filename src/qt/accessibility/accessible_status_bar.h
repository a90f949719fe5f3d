#pragma once

#include <QAccessibleWidget>

namespace kachirin::accessibility {

// A panel that a screen reader meets as its window's status bar: one object
// named with the panel's accessible name (which the window keeps current),
// whose labels are not read on their own, so that the status-bar command and
// flat review read the whole phrase once.
class AccessibleStatusBar : public QAccessibleWidget {
public:
    explicit AccessibleStatusBar(QWidget* panel);

    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;
};

} // namespace kachirin::accessibility
