#pragma once

#include <QAccessibleWidget>

class QCheckBox;

namespace kachirin::accessibility {

// A check box as Qt's own interface shows it, and with its access key given
// as the key binding of its toggle action ("Alt+P"), which Qt gives push
// buttons only.
class AccessibleCheckBox : public QAccessibleWidget {
public:
    explicit AccessibleCheckBox(QCheckBox* box);

    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] QString text(QAccessible::Text type) const override;
    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    [[nodiscard]] QCheckBox* box() const;
};

} // namespace kachirin::accessibility
