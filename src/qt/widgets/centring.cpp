#include "centring.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kachirin::widgets {

namespace {

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    const int left = std::max(0, (area.width() - outer.width()) / 2);
    const int top = std::max(0, (area.height() - outer.height()) / 2);
    window.move(area.x() + left, area.y() + top);
}

// Watches the window for its first Show event, which comes before the window
// is mapped, centres it and then goes away.
class FirstShowing : public QObject {
public:
    explicit FirstShowing(QWidget& window) : QObject(&window), window_(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            centreOnScreen(window_);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
};

} // namespace

void centreAtFirstShowing(QWidget& window)
{
    new FirstShowing(window);
}

} // namespace kachirin::widgets
