/*
 * Registers a factory through which Qt gets accessible interfaces for spin edits and for windows
 * that declare a role; null leaves the object to Qt's other handling.
 */
#include "accessible_roles.h"

#include "accessible_spin_edit.h"
#include "spin_edit.h"

#include <QAccessibleWidget>
#include <QMetaEnum>

namespace kachirin::widgets {

namespace {

// Asked by Qt for each class of an object, the most derived first.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const QMetaObject* meta = object->metaObject();
    // Answers only for the object's own class name, not for its bases.
    if (className != QLatin1String(meta->className()))
        return nullptr;
    if (auto* field = qobject_cast<TSpinEdit*>(widget))
        return new AccessibleSpinEdit(field);
    const int index = meta->indexOfClassInfo("AccessibleRole");
    // The class info may be inherited, so a subclass keeps its base's role unless it declares
    // another.
    if (index < 0 || !widget->isWindow())
        return nullptr;
    bool known = false;
    const int role =
        QMetaEnum::fromType<QAccessible::Role>().keyToValue(meta->classInfo(index).value(), &known);
    if (!known)
        return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role));
}

} // namespace

void installAccessibility()
{
    // A static local is initialised once, even with concurrent callers.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace kachirin::widgets
