#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace kachirin::accessibility {
class Announcement;
}

namespace kachirin::desktop {
class NoticePlacement;
}

namespace kachirin::kachirin102m {

// The notice that comes up at each expiry. A plain window rather than a
// dialog, so that Escape leaves it open; it is only ever hidden, never
// destroyed, and keeps its place between showings. To screen readers it is an
// alert (accessibility::installAccessibility), read out at each showing.
class TForm2 : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("AccessibleRole", "AlertMessage")
    Q_DISABLE_COPY_MOVE(TForm2)

public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    void Button1Click();
    // Each show() is an expiry, also while the notice is still up from the last one.
    void setVisible(bool visible) override;

    QLabel* const Label1;
    QPushButton* const Button1;

    // Not overridden: closeEvent. A close request, from the window system or
    // from the application quitting, is accepted, and for a window that is
    // not deleted on close that only hides it. Refusing it would also refuse
    // the closes by which QCoreApplication::quit() ends the program.

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A notice: above, on the user's workspace, with no task-bar entry of its
    // own, no minimise, maximise or resize, and where it was last.
    desktop::NoticePlacement* const placement_;
    // Its words for screen readers at a showing that does not make it the focus.
    accessibility::Announcement* const announcement_;
    // A Return or Enter went down on OK since the notice came.
    bool returnPressed_ = false;
};

} // namespace kachirin::kachirin102m
