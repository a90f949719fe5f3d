#include "accessible_spin_edit.h"

#include "widgets/spin_edit.h"

#include <QLineEdit>

namespace kachirin::accessibility {

AccessibleSpinEdit::AccessibleSpinEdit(widgets::TSpinEdit* field)
    : QAccessibleWidget(field, QAccessible::SpinBox)
{}

widgets::TSpinEdit* AccessibleSpinEdit::field() const
{
    return static_cast<widgets::TSpinEdit*>(widget());
}

QAccessibleTextInterface* AccessibleSpinEdit::editorText() const
{
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(field()->editor());
    return editor != nullptr ? editor->textInterface() : nullptr;
}

QAccessibleEditableTextInterface* AccessibleSpinEdit::editorEditing() const
{
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(field()->editor());
    return editor != nullptr ? editor->editableTextInterface() : nullptr;
}

void* AccessibleSpinEdit::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::ValueInterface:
        return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
        return QAccessibleWidget::interface_cast(type);
    }
}

int AccessibleSpinEdit::childCount() const
{
    return 0;
}

QAccessibleInterface* AccessibleSpinEdit::child(int /*index*/) const
{
    return nullptr;
}

int AccessibleSpinEdit::indexOfChild(const QAccessibleInterface* /*child*/) const
{
    return -1;
}

QAccessibleInterface* AccessibleSpinEdit::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QAccessible::State AccessibleSpinEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !field()->editor()->isReadOnly();
    return state;
}

QString AccessibleSpinEdit::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(type);
}

QVariant AccessibleSpinEdit::currentValue() const
{
    return field()->value();
}

void AccessibleSpinEdit::setCurrentValue(const QVariant& value)
{
    // Through the value setter, as a step button would: brought into range.
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (ok)
        field()->setValue(number);
}

QVariant AccessibleSpinEdit::maximumValue() const
{
    return field()->maxValue();
}

QVariant AccessibleSpinEdit::minimumValue() const
{
    return field()->minValue();
}

QVariant AccessibleSpinEdit::minimumStepSize() const
{
    return 1;
}

void AccessibleSpinEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    if (QAccessibleTextInterface* text = editorText())
        text->selection(selectionIndex, startOffset, endOffset);
}

int AccessibleSpinEdit::selectionCount() const
{
    QAccessibleTextInterface* text = editorText();
    return text != nullptr ? text->selectionCount() : 0;
}

void AccessibleSpinEdit::addSelection(int startOffset, int endOffset)
{
    if (QAccessibleTextInterface* text = editorText())
        text->addSelection(startOffset, endOffset);
}

void AccessibleSpinEdit::removeSelection(int selectionIndex)
{
    if (QAccessibleTextInterface* text = editorText())
        text->removeSelection(selectionIndex);
}

void AccessibleSpinEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (QAccessibleTextInterface* text = editorText())
        text->setSelection(selectionIndex, startOffset, endOffset);
}

int AccessibleSpinEdit::cursorPosition() const
{
    QAccessibleTextInterface* text = editorText();
    return text != nullptr ? text->cursorPosition() : 0;
}

void AccessibleSpinEdit::setCursorPosition(int position)
{
    if (QAccessibleTextInterface* text = editorText())
        text->setCursorPosition(position);
}

QString AccessibleSpinEdit::text(int startOffset, int endOffset) const
{
    QAccessibleTextInterface* text = editorText();
    return text != nullptr ? text->text(startOffset, endOffset) : QString();
}

QString AccessibleSpinEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const
{
    QAccessibleTextInterface* text = editorText();
    if (text == nullptr) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return text->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleSpinEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    QAccessibleTextInterface* text = editorText();
    if (text == nullptr) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return text->textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleSpinEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    QAccessibleTextInterface* text = editorText();
    if (text == nullptr) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return text->textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int AccessibleSpinEdit::characterCount() const
{
    QAccessibleTextInterface* text = editorText();
    return text != nullptr ? text->characterCount() : 0;
}

QRect AccessibleSpinEdit::characterRect(int offset) const
{
    QAccessibleTextInterface* text = editorText();
    return text != nullptr ? text->characterRect(offset) : QRect();
}

int AccessibleSpinEdit::offsetAtPoint(const QPoint& point) const
{
    QAccessibleTextInterface* text = editorText();
    return text != nullptr ? text->offsetAtPoint(point) : -1;
}

void AccessibleSpinEdit::scrollToSubstring(int startIndex, int endIndex)
{
    if (QAccessibleTextInterface* text = editorText())
        text->scrollToSubstring(startIndex, endIndex);
}

QString AccessibleSpinEdit::attributes(int offset, int* startOffset, int* endOffset) const
{
    QAccessibleTextInterface* text = editorText();
    if (text == nullptr) {
        *startOffset = *endOffset = offset;
        return {};
    }
    return text->attributes(offset, startOffset, endOffset);
}

void AccessibleSpinEdit::deleteText(int startOffset, int endOffset)
{
    if (QAccessibleEditableTextInterface* editing = editorEditing())
        editing->deleteText(startOffset, endOffset);
}

void AccessibleSpinEdit::insertText(int offset, const QString& text)
{
    if (QAccessibleEditableTextInterface* editing = editorEditing())
        editing->insertText(offset, text);
}

void AccessibleSpinEdit::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (QAccessibleEditableTextInterface* editing = editorEditing())
        editing->replaceText(startOffset, endOffset, text);
}

} // namespace kachirin::accessibility
