#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kachirin::desktop {

// Asks the desktop to draw the user to a window, its own way (the urgency
// hint: task buttons light up, GNOME says the program is ready), until the
// user comes to the program: then the request is taken back.
class Attention : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Attention)

public:
    // Becomes a child of window.
    explicit Attention(QWidget& window);
    ~Attention() override;

    // The request for window, made once and kept with it.
    static void request(QWidget& window);

    [[nodiscard]] bool requested() const;

private:
    void setUrgent(bool urgent);

    QPointer<QWidget> window_;
    bool requested_ = false;
};

} // namespace kachirin::desktop
