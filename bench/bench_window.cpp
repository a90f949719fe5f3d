// The real main window and time-up window, built as the program builds them,
// run in their real event loop with the real Timer1, and timed from outside
// the countdown code.
//   bench_window tick N      N ticks of Timer1 beside a default-precision QTimer
//   bench_window expiry K [keep]
//                            K expiries (preset 1 at 3 s, REPEAT on), the chime
//                            played on whatever sound server SDL finds; with
//                            keep, its device is kept open between chimes
// Prints one JSON object of steady-clock times in ms from the start, and the
// start itself on the steady clock (CLOCK_MONOTONIC), so that what others
// saw (the first sample at the server) can be set beside them.
#include "app/application.h"
#include "app/program.h"
#include "kachirin102/tform1.h"
#include "kachirin102m/tform2.h"
#include "map_watcher.h"
#include "sound/sound.h"
#include "tick_clock.h"
#include "widgets/spin_edit.h"

#include <QCheckBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string msSince(Clock::time_point start, const std::vector<Clock::time_point>& times)
{
    std::string out = "[";
    for (std::size_t i = 0; i < times.size(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%.3f", i == 0 ? "" : ",",
                      std::chrono::duration<double, std::milli>(times[i] - start).count());
        out += number;
    }
    return out + "]";
}

int usage()
{
    std::fprintf(stderr, "usage: bench_window tick N | expiry K [keep]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || std::atoi(argv[2]) <= 0)
        return usage();
    const bool tickMode = std::strcmp(argv[1], "tick") == 0;
    if (!tickMode && std::strcmp(argv[1], "expiry") != 0)
        return usage();
    const bool keepDevice = argc == 4 && std::strcmp(argv[3], "keep") == 0;
    if (argc == 4 && (tickMode || !keepDevice))
        return usage();
    const auto count = static_cast<std::size_t>(std::atoi(argv[2]));

    // Started as the program starts.
    kachirin::app::Program program(1, argv);
    if (!program.start())
        return 1;
    kachirin::app::Application& app = program.application();
    kachirin::kachirin102::TForm1& form1 = program.mainWindow();
    kachirin::kachirin102m::TForm2& form2 = program.timeUpWindow();

    kachirin::bench::TickClock precise(*form1.Timer1);
    Clock::time_point start;

    if (tickMode) {
        QTimer coarse;
        coarse.setTimerType(Qt::CoarseTimer);
        coarse.setInterval(1000);
        kachirin::bench::TickClock coarseClock(coarse);
        Clock::time_point coarseStart;
        const auto quitWhenDone = [&] {
            if (precise.ticks().size() >= count && coarseClock.ticks().size() >= count)
                QCoreApplication::quit();
        };
        QObject::connect(&precise, &kachirin::bench::TickClock::ticked, &app, quitWhenDone);
        QObject::connect(&coarseClock, &kachirin::bench::TickClock::ticked, &app, quitWhenDone);
        // Long enough that no expiry comes within the run.
        QTimer::singleShot(1000, &form1, [&] {
            form1.SpinEdit1->setText(QString::number(count / 3600 + 1));
            start = Clock::now();
            form1.Button1Click();
            coarseStart = Clock::now();
            coarse.start();
        });
        QApplication::exec();
        std::printf("{\"precise\":%s,\"coarse\":%s,\"coarse_offset\":%.3f}\n",
                    msSince(start, precise.ticks()).c_str(),
                    msSince(coarseStart, coarseClock.ticks()).c_str(),
                    std::chrono::duration<double, std::milli>(coarseStart - start).count());
        return 0;
    }

    if (keepDevice) {
        auto* sound = form1.findChild<kachirin::sound::Sound*>();
        if (sound == nullptr) {
            std::fprintf(stderr, "bench_window: the main window has no Sound\n");
            return 2;
        }
        sound->setKeepsDevice(true);
    }
    kachirin::bench::MapWatcher maps(static_cast<std::uint32_t>(form2.winId()));
    if (!maps.ok()) {
        std::fprintf(stderr, "bench_window expiry needs an X display\n");
        return 2;
    }
    constexpr int kPresetSeconds = 3;
    std::vector<Clock::time_point> expiries;
    QObject::connect(&precise, &kachirin::bench::TickClock::ticked, &app, [&](int n) {
        if (n % kPresetSeconds != 0)
            return;
        expiries.push_back(precise.ticks().back());
        // Hidden again before the next expiry, so that each one maps it anew.
        QTimer::singleShot(1500, &form2, [&] { form2.Button1Click(); });
        if (expiries.size() == count)
            QTimer::singleShot(1700, &app, [] { QCoreApplication::quit(); });
    });
    QTimer::singleShot(1000, &form1, [&] {
        form1.SpinEdit3->setText(QString::number(kPresetSeconds));
        form1.CheckBox1->setChecked(true);
        start = Clock::now();
        form1.Button1Click();
    });
    QApplication::exec();
    std::printf("{\"expiries\":%s,\"maps\":%s,\"start_monotonic_ms\":%.3f}\n",
                msSince(start, expiries).c_str(), msSince(start, maps.maps()).c_str(),
                std::chrono::duration<double, std::milli>(start.time_since_epoch()).count());
    return 0;
}
