#include "accessible_roles.h"

#include "accessible_announcement.h"
#include "accessible_check_box.h"
#include "accessible_spin_edit.h"
#include "accessible_status_bar.h"
#include "announcement.h"
#include "widgets/spin_edit.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPointer>

namespace kachirin::accessibility {

namespace {

constexpr const char* kStatusBarProperty = "kachirinStatusBar";

// Asked by Qt for each class of an object, the most derived first.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object)
{
    if (auto* announcement = qobject_cast<Announcement*>(object))
        return className == QLatin1String(Announcement::staticMetaObject.className())
                   ? new AccessibleAnnouncement(announcement)
                   : nullptr;
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const QMetaObject* meta = object->metaObject();
    if (className != QLatin1String(meta->className()))
        return nullptr;
    if (auto* field = qobject_cast<widgets::TSpinEdit*>(widget))
        return new AccessibleSpinEdit(field);
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        return new AccessibleCheckBox(box);
    if (widget->property(kStatusBarProperty).toBool())
        return new AccessibleStatusBar(widget);
    const int index = meta->indexOfClassInfo("AccessibleRole");
    if (index < 0 || !widget->isWindow())
        return nullptr;
    bool known = false;
    const int role =
        QMetaEnum::fromType<QAccessible::Role>().keyToValue(meta->classInfo(index).value(), &known);
    if (!known)
        return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role));
}

// The object last announced as the focus.
QPointer<QObject>& announcedFocus()
{
    static QPointer<QObject> focus;
    return focus;
}

QAccessible::UpdateHandler& previousHandler()
{
    static QAccessible::UpdateHandler previous = nullptr;
    return previous;
}

void handleUpdate(QAccessibleEvent* event);

// On to the handler installed before, or with none to Qt's own bridge, which
// is what updateAccessibility() reaches while no handler is installed.
void pass(QAccessibleEvent* event)
{
    if (QAccessible::UpdateHandler previous = previousHandler()) {
        previous(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(handleUpdate);
}

widgets::TSpinEdit* fieldOfEditor(QObject* object)
{
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (editor == nullptr)
        return nullptr;
    auto* field = qobject_cast<widgets::TSpinEdit*>(editor->parentWidget());
    return field != nullptr && field->editor() == editor ? field : nullptr;
}

void handleUpdate(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus)
        announcedFocus() = event->object();
    const bool caret = event->type() == QAccessible::TextCaretMoved;
    const bool selection = event->type() == QAccessible::TextSelectionChanged;
    widgets::TSpinEdit* field = (caret || selection) ? fieldOfEditor(event->object()) : nullptr;
    if (field == nullptr) {
        pass(event);
        return;
    }
    // The editor is no object of its own to a screen reader, and what it
    // selects is not read either: as the field is entered or left (or written
    // by the program, or typed over) a screen reader would read it around the
    // field as the words "selected" and "unselected". The caret's moves are
    // told as the field's, once the field has been announced as the focus.
    if (announcedFocus() != field || !field->hasFocus())
        return;
    QAccessibleTextCursorEvent onField(
        field, static_cast<const QAccessibleTextCursorEvent*>(event)->cursorPosition());
    pass(&onField);
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        previousHandler() = QAccessible::installUpdateHandler(handleUpdate);
        return true;
    }();
    static_cast<void>(installed);
}

void exposeAsStatusBar(QWidget& panel)
{
    panel.setProperty(kStatusBarProperty, true);
}

} // namespace kachirin::accessibility
