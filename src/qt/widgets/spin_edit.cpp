#include "spin_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace kachirin::widgets {

namespace {

constexpr int kButtonWidth = 13;

QToolButton* makeSpinButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

// Characters that do not reach the key filter: what a key like Delete or an
// arrow sends on this platform, and shortcuts.
bool isEditingKey(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || event->key() == Qt::Key_Delete)
        return true;
    // Ctrl+letter is an editing shortcut (select all, copy, paste...); Ctrl+Alt is AltGr.
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    return mods == Qt::ControlModifier;
}

} // namespace

TSpinEdit::TSpinEdit(window::PresetFieldRules rules, QWidget* parent)
    : QWidget(parent), rules_(rules), editor_(new QLineEdit(this)), up_(makeSpinButton(Qt::UpArrow, editor_)),
      down_(makeSpinButton(Qt::DownArrow, editor_))
{
    setFocusPolicy(Qt::StrongFocus);
    // A click on the text or a setFocus() on the editor gives the focus to the field.
    editor_->setFocusProxy(this);
    setSizePolicy(editor_->sizePolicy());
    editor_->setTextMargins(0, 0, kButtonWidth, 0);
    // Composed input would bypass the key filter; every key comes as a key press instead.
    editor_->setAttribute(Qt::WA_InputMethodEnabled, false);
    editor_->installEventFilter(this);
    // A spin button takes the focus into the field, as a click on the text would.
    for (QToolButton* button : {up_, down_})
        connect(button, &QToolButton::pressed, this, [this] { editor_->setFocus(Qt::MouseFocusReason); });
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(editor_, &QLineEdit::textChanged, this, &TSpinEdit::announceValue);
    setText(QString::number(rules_.minValue()));
}

QString TSpinEdit::text() const
{
    return editor_->text();
}

void TSpinEdit::setText(const QString& text)
{
    editor_->setText(text);
}

std::int32_t TSpinEdit::value() const
{
    return rules_.value(text().toStdString());
}

void TSpinEdit::setValue(std::int64_t value)
{
    setText(QString::fromStdString(rules_.textOf(value)));
}

std::int32_t TSpinEdit::minValue() const
{
    return rules_.minValue();
}

std::int32_t TSpinEdit::maxValue() const
{
    return rules_.maxValue();
}

QLineEdit* TSpinEdit::editor() const
{
    return editor_;
}

QSize TSpinEdit::sizeHint() const
{
    return editor_->sizeHint();
}

QSize TSpinEdit::minimumSizeHint() const
{
    return editor_->minimumSizeHint();
}

bool TSpinEdit::acceptsCharacter(QChar character)
{
    return window::PresetFieldRules::accepts(character.unicode(), QLocale().decimalPoint().toStdU32String());
}

bool TSpinEdit::event(QEvent* event)
{
    // The editor claims the editing shortcuts (Ctrl+A, Ctrl+V...) before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        forward(event);
        if (event->isAccepted())
            return true;
    }
    return QWidget::event(event);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    // A key sent to the editor itself goes through the same filter as one that comes to the field.
    if (watched == editor_ && event->type() == QEvent::KeyPress)
        return filterKey(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (!filterKey(event))
        forward(event);
}

void TSpinEdit::keyReleaseEvent(QKeyEvent* event)
{
    forward(event);
}

void TSpinEdit::focusInEvent(QFocusEvent* event)
{
    forward(event);
    QWidget::focusInEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    forward(event);
    // Another window taking the focus is no exit from the field.
    const auto reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        correctOnExit();
    QWidget::focusOutEvent(event);
}

void TSpinEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The editor fills the field, so the position holds for it too.
    forward(event);
}

void TSpinEdit::forward(QEvent* event)
{
    static_cast<QObject*>(editor_)->event(event);
}

void TSpinEdit::announceValue()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent changed(this, value());
    QAccessible::updateAccessibility(&changed);
}

bool TSpinEdit::filterKey(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Up) {
            step(1);
            return true;
        }
        if (event->key() == Qt::Key_Down) {
            step(-1);
            return true;
        }
    }
    if (isEditingKey(event))
        return false;
    // Alt+letter is an access key of the window: pass it up instead of typing it.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::AltModifier) {
        event->ignore();
        return true;
    }
    const QString text = event->text();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter && std::all_of(text.begin(), text.end(), [](QChar c) { return acceptsCharacter(c); }))
        return false;
    QApplication::beep();
    emit characterRefused();
    return true;
}

void TSpinEdit::step(int delta)
{
    setText(QString::fromStdString(rules_.stepped(text().toStdString(), delta)));
}

void TSpinEdit::correctOnExit()
{
    if (const std::optional<std::string> corrected = rules_.corrected(text().toStdString()))
        setText(QString::fromStdString(*corrected));
}

void TSpinEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    editor_->setGeometry(rect());
    layoutButtons();
}

void TSpinEdit::layoutButtons()
{
    const int frame = editor_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, editor_);
    const QRect inside = editor_->rect().adjusted(frame, frame, -frame, -frame);
    const int upHeight = inside.height() / 2;
    up_->setGeometry(inside.right() - kButtonWidth + 1, inside.top(), kButtonWidth, upHeight);
    down_->setGeometry(inside.right() - kButtonWidth + 1, inside.top() + upHeight, kButtonWidth,
                       inside.height() - upHeight);
}

} // namespace kachirin::widgets
