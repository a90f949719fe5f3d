#include "access_keys.h"

#include "countdown/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <initializer_list>
#include <utility>

namespace kachirin::kachirin102 {

namespace {

// "START (&S)" reads "START": the letter in brackets is the key, which Qt
// gives screen readers as the button's key binding ("Alt+S").
QString withoutAccessKey(const QString& caption)
{
    return QString::fromUtf8(countdown::withoutAccessKey(caption.toStdString()));
}

} // namespace

AccessKeys::AccessKeys(QWidget& window, Targets targets, std::function<bool(const QWidget*)> inPresetField)
    : QObject(&window), window_(window), targets_(targets), inPresetField_(std::move(inPresetField))
{
    window.installEventFilter(this);
    const QList<QWidget*> children = window.findChildren<QWidget*>();
    for (QWidget* child : children)
        child->installEventFilter(this);
    for (QAbstractButton* target : std::initializer_list<QAbstractButton*>{
             targets_.start, targets_.stop, targets_.reset, targets_.clear, targets_.repeat})
        target->setAccessibleName(withoutAccessKey(target->text()));
}

AccessKeys::~AccessKeys() = default;

QAbstractButton* AccessKeys::targetOf(const QKeyEvent& key) const
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const bool alt = modifiers == Qt::AltModifier;
    if (!alt && modifiers != Qt::NoModifier)
        return nullptr;
    // A bare letter in a preset field is typing, which the field's key filter judges.
    if (!alt && inPresetField_(QApplication::focusWidget()))
        return nullptr;
    const auto shown = [](QPushButton* button) { return button->isHidden() ? nullptr : button; };
    switch (key.key()) {
    case Qt::Key_P:
        return targets_.repeat;
    case Qt::Key_S:
        return targets_.start->isHidden() ? shown(targets_.stop) : targets_.start;
    case Qt::Key_R:
        return shown(targets_.reset);
    case Qt::Key_C:
        return shown(targets_.clear);
    default:
        return nullptr;
    }
}

void AccessKeys::run(QAbstractButton* target) const
{
    if (target == targets_.repeat) {
        targets_.repeat->setFocus(Qt::ShortcutFocusReason);
        if (targets_.repeat->hasFocus())
            targets_.repeat->toggle();
        return;
    }
    // At once and without moving the focus: a field being edited is read as it stands.
    target->click();
}

bool AccessKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Qt's own mnemonic would click a moment later and take the focus; the
    // access keys are taken here first instead, the "&" left in the captions
    // only to underline the letter.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QAbstractButton* target = targetOf(*key);
        if (target != nullptr && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                run(target);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kachirin::kachirin102
