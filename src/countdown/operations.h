#pragma once

#include "effects.h"
#include "panel.h"

namespace kachirin::countdown {

void start(Panel& panel, Effects& effects); // START
void stop(Panel& panel);                    // STOP
void tick(Panel& panel, Effects& effects);  // one-second tick
void reset(Panel& panel);                   // RESET
void clear(Panel& panel);                   // CLEAR

} // namespace kachirin::countdown
