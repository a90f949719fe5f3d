#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace kachirin::kachirin102 {

// The main window's access keys: S for START or STOP (whichever shows), R for
// RESET, C for CLEAR and P for REPEAT, with Alt, or alone where the focus is
// not in a preset field (there a bare letter is typing). A key runs at once
// and without moving the focus, so that a field being edited is read as it
// stands; a hidden button's key does nothing. To screen readers each target
// is named by its caption without the key ("START"), the key given as its
// key binding.
class AccessKeys : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccessKeys)

public:
    struct Targets {
        QPushButton* start;
        QPushButton* stop;
        QPushButton* reset;
        QPushButton* clear;
        QCheckBox* repeat;
    };

    // Becomes a child of window and watches it and every widget it holds now.
    AccessKeys(QWidget& window, Targets targets, std::function<bool(const QWidget*)> inPresetField);
    ~AccessKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QAbstractButton* targetOf(const QKeyEvent& key) const;
    void run(QAbstractButton* target) const;

    QWidget& window_;
    Targets targets_;
    std::function<bool(const QWidget*)> inPresetField_;
};

} // namespace kachirin::kachirin102
