#pragma once

#include <QObject>
#include <chrono>
#include <vector>

class QTimer;

namespace kachirin::bench {

// Stamps each firing of a QTimer with the steady clock as the event loop
// delivers it, before any handler of the timer runs: the tick's time as seen
// from outside the code it drives.
class TickClock : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TickClock)

public:
    using TimePoint = std::chrono::steady_clock::time_point;

    explicit TickClock(QTimer& timer);
    ~TickClock() override;

    [[nodiscard]] const std::vector<TimePoint>& ticks() const { return ticks_; }

signals:
    void ticked(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer& timer_;
    std::vector<TimePoint> ticks_;
};

} // namespace kachirin::bench
