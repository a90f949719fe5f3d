#pragma once

#include "panel.h"

#include <cstdint>
#include <optional>

namespace kachirin::countdown {

enum class Operation { Start, Stop, Tick, Reset, Clear };

// How much of the time last loaded into the display has run, for task bars
// and the tray. The display is loaded by START from zero, by a tick that
// hands over to the next preset and by RESET; an ordinary tick takes one
// second off it. Editing the presets or moving the selector while counting
// loads nothing: the share goes on from the display and the time loaded.
class Progress {
public:
    // Told after each operation, with the panel as the operation left it.
    void update(Operation operation, const Panel& panel);

    // From 0 to 1 while counting; none while stopped.
    [[nodiscard]] std::optional<double> value() const;
    // The seconds the display held when it was last loaded.
    [[nodiscard]] std::int64_t loadedSeconds() const { return loaded_; }

private:
    std::int64_t loaded_ = 0;
    std::int64_t shown_ = 0;
    bool running_ = false;
};

} // namespace kachirin::countdown
