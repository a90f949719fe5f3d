#pragma once

#include <optional>

namespace kachirin::window {

// The one rounding of the share of the preset run (0..1, none while stopped)
// for every place that shows it: the task bar in thousandths or percent, the
// tray's pie in kPieSteps. What has run is rounded down, so that no channel
// shows more run than has run: each fills only at the very end, and the pie
// keeps a step as long as any time is left.
[[nodiscard]] std::optional<int> stepsRun(std::optional<double> share, int steps);
// The steps left of that many: steps less those run.
[[nodiscard]] std::optional<int> stepsLeft(std::optional<double> share, int steps);

// The tray's pie is drawn in this many steps a preset, so that it is drawn
// again only when it visibly changes, not at every tick.
inline constexpr int kPieSteps = 40;

} // namespace kachirin::window
