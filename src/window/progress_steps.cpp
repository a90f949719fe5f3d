#include "progress_steps.h"

#include <algorithm>
#include <cmath>

namespace kachirin::window {

std::optional<int> stepsRun(std::optional<double> share, int steps)
{
    if (!share.has_value())
        return std::nullopt;
    // A share worked out as a quotient of seconds may come a hair under the
    // step it is on (29 of 50 seconds is 57.999… percent).
    const double run = std::floor(std::clamp(*share, 0.0, 1.0) * steps + 1e-9);
    return std::min(static_cast<int>(run), steps);
}

std::optional<int> stepsLeft(std::optional<double> share, int steps)
{
    const std::optional<int> run = stepsRun(share, steps);
    if (!run.has_value())
        return std::nullopt;
    return steps - *run;
}

} // namespace kachirin::window
