#pragma once

#include "window/preset_field_rules.h"

#include <QWidget>
#include <cstdint>

class QLineEdit;
class QToolButton;

namespace kachirin::widgets {

// The preset field: a one-line text field with up and down spin buttons at its
// right end, under the preset field's rules: typed characters go through its
// key filter, a step keeps to its range, and leaving the field for another
// control of the same window brings an out-of-range number back into range. As in Qt's own spin
// box, the field itself takes the focus and hands its keys to the editor, so
// that a screen reader finds the focus on the spin button.
class TSpinEdit : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSpinEdit)

public:
    explicit TSpinEdit(window::PresetFieldRules rules, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    // The text read by the reading rule; no range applied.
    [[nodiscard]] std::int32_t value() const;
    // Limited to the range, then written as plain decimal.
    void setValue(std::int64_t value);
    [[nodiscard]] std::int32_t minValue() const;
    [[nodiscard]] std::int32_t maxValue() const;
    [[nodiscard]] QLineEdit* editor() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // Whether the key filter lets a typed character into the text.
    [[nodiscard]] static bool acceptsCharacter(QChar character);

signals:
    // A typed character was refused (and the system beep sounded).
    void characterRefused();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool filterKey(QKeyEvent* event);
    // Straight to the editor's own handler, past the event filters that have already seen it.
    void forward(QEvent* event);
    void announceValue();
    void step(int delta);
    void correctOnExit();
    void layoutButtons();

    window::PresetFieldRules rules_;
    QLineEdit* editor_;
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace kachirin::widgets
