#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

namespace kachirin::desktop {

// A top-level window that must not be missed whenever it is shown: it comes
// on the workspace the user is on, de-minimised, above other windows and
// raised, focused when the program is the active one. It has no task-bar entry of its own (on GNOME on
// Wayland it is listed in the window switcher, where that would leave it undrawn), yet it is no
// transient of another window, so it is never minimised or hidden along with one. The window manager is asked
// for a dialog without minimise, maximise or resize, and each later showing puts it where it was last. On X11
// only; elsewhere showing is Qt's show and raise, and activation when the program is active.
class NoticePlacement : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoticePlacement)

public:
    // Becomes a child of window and sets it up before each mapping.
    explicit NoticePlacement(QWidget& window);
    ~NoticePlacement() override;

    // Shows window (a notice or not) so that it is seen, also when it is
    // already open: minimised, on another workspace or covered. It takes the
    // focus when the program is the active one; otherwise the keyboard stays
    // with the user's program and mainWindow asks for the user's attention.
    static void present(QWidget& window, QWidget* mainWindow = nullptr);

    // Keeps where the window stands on the screen now, for its next showing:
    // called just before it is hidden. What the program was last told of its
    // place may be stale or wrong (a window manager's report sent before the
    // window found its place, a move not heard of yet), and once a window
    // manager lets go of a hidden window it may move it (mutter puts it where
    // its frame was), so the place is asked of the X server while the window
    // is still on the screen.
    void keepPlace();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the window's client area was when it was last hidden.
    std::optional<QPoint> shownAt_;
    // keepPlace() was called since the window was last shown.
    bool kept_ = false;
};

} // namespace kachirin::desktop
