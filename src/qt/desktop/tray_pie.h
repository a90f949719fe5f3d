#pragma once

#include "window/progress_steps.h"

#include <QIcon>
#include <optional>

namespace kachirin::desktop {

// The tray icon's pie: the dial, faint where the preset has run, in full
// where it is left, in the window layer's steps.
using window::kPieSteps;

// The steps of the pie still to run for that share of the preset run (0..1),
// or -1 for the plain picture while stopped.
[[nodiscard]] int pieRemainingSteps(std::optional<double> progress);

// The picture with that many steps left, at the sizes trays ask for.
[[nodiscard]] QIcon pieIcon(const QIcon& picture, int remaining);

} // namespace kachirin::desktop
