/*
 * Runs a countdown operation on the panel, then goes through after(), which brings progress_ up to
 * date before its value is shown and works out the tray words last.
 */
#include "handlers.h"

#include "countdown/operations.h"
#include "countdown/tray_words.h"

namespace kachirin::window {

Handlers::Handlers(countdown::Panel& panel, countdown::Effects& effects, Presence& presence)
    : panel_(panel), effects_(effects), presence_(presence)
{}

void Handlers::start()
{
    countdown::start(panel_, effects_);
    after(countdown::Operation::Start);
}

void Handlers::stop()
{
    countdown::stop(panel_);
    after(countdown::Operation::Stop);
}

void Handlers::reset()
{
    countdown::reset(panel_);
    after(countdown::Operation::Reset);
}

void Handlers::clear()
{
    countdown::clear(panel_);
    after(countdown::Operation::Clear);
}

void Handlers::tick()
{
    countdown::tick(panel_, effects_);
    after(countdown::Operation::Tick);
}

void Handlers::after(countdown::Operation operation)
{
    progress_.update(operation, panel_);
    presence_.showProgress(progress_.value());
    showTrayWords();
}

void Handlers::showTrayWords()
{
    countdown::TrayState state = countdown::trayState(panel_);
    if (state.counting) {
        const std::int64_t nowMs = presence_.wallClockMs();
        state.ends = presence_.localEnd(nowMs, presetEnd_.update(nowMs, state.secondsLeft));
    } else {
        // The end kept from before a stop must not serve the next start: 99 seconds left, started
        // again two seconds later, end at 0:18:22 and no longer at 0:18:20.
        presetEnd_.forget();
    }
    presence_.showTrayWords(countdown::trayWords(state));
}

} // namespace kachirin::window
