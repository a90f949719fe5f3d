#pragma once

#include "countdown/effects.h"
#include "countdown/panel.h"
#include "countdown/preset_end.h"
#include "countdown/progress.h"
#include "presence.h"

namespace kachirin::window {

// The main window's five handlers: each runs its operation on the panel,
// then hands the share of the preset run and the tray words to the desktop.
// A failure in the operation ends the handler there (the caller shows it).
class Handlers {
public:
    Handlers(countdown::Panel& panel, countdown::Effects& effects, Presence& presence);

    void start(); // START
    void stop();  // STOP
    void reset(); // RESET
    void clear(); // CLEAR
    void tick();  // Timer1

    // What follows an operation, with the panel as it left it.
    void after(countdown::Operation operation);
    // The tray words as the panel stands: while counting, the end's time of
    // day worked out from the wall clock at each call, so that it stays
    // right across a sleep or a new clock.
    void showTrayWords();

private:
    countdown::Panel& panel_;
    countdown::Effects& effects_;
    Presence& presence_;
    countdown::Progress progress_;
    countdown::PresetEnd presetEnd_;
};

} // namespace kachirin::window
