#include "accessible_check_box.h"

#include <QCheckBox>

namespace kachirin::accessibility {

AccessibleCheckBox::AccessibleCheckBox(QCheckBox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {}

QCheckBox* AccessibleCheckBox::box() const
{
    return static_cast<QCheckBox*>(widget());
}

QAccessible::State AccessibleCheckBox::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = box()->checkState() == Qt::Checked;
    state.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
    state.pressed = box()->isDown();
    return state;
}

QString AccessibleCheckBox::text(QAccessible::Text type) const
{
    if (type != QAccessible::Name)
        return QAccessibleWidget::text(type);
    const QString name = box()->accessibleName();
    if (!name.isEmpty())
        return name;
    QString caption = box()->text();
    return caption.remove(QLatin1Char('&'));
}

QStringList AccessibleCheckBox::actionNames() const
{
    return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
}

void AccessibleCheckBox::doAction(const QString& actionName)
{
    if (actionName == toggleAction()) {
        if (box()->isEnabled())
            box()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleCheckBox::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == toggleAction() && !box()->shortcut().isEmpty())
        return {box()->shortcut().toString()};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace kachirin::accessibility
