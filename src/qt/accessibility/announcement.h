#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace kachirin::accessibility {

// Words of a window that a screen reader reads out when told, whatever has
// the keyboard: to screen readers a notification inside the window
// (AccessibleAnnouncement), with nothing of it on the screen. For a window
// that comes up without becoming the focus, which screen readers read only
// when it does.
class Announcement : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Announcement)

public:
    // Becomes a child of window.
    Announcement(QWidget& window, QString text);
    ~Announcement() override;

    [[nodiscard]] QWidget& window() const;
    [[nodiscard]] const QString& text() const;
    // Tells screen readers that the notification shows; nothing without one.
    void announce();

private:
    const QString text_;
};

} // namespace kachirin::accessibility
