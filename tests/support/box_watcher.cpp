/*
 * Polls every 5 ms for an active modal message box; the box's own event loop keeps the timer
 * running while the caller is blocked in it.
 */
#include "box_watcher.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <utility>

namespace kachirin::testing {

void whenBoxOpens(QObject* context, std::function<void(QMessageBox*)> check)
{
    auto* poll = new QTimer(context);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, context, [poll, check = std::move(check)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // Stopped before check runs, so that an event loop inside check cannot fire it again.
        poll->stop();
        poll->deleteLater();
        check(box);
        if (box->isVisible())
            box->done(-1);
    });
    poll->start();
}

} // namespace kachirin::testing
