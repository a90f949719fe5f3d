#pragma once

#include "audio_clip.h"

namespace kachirin::chime {

// The built-in chime, played when the sound file cannot be played.
[[nodiscard]] AudioClip defaultChime();

} // namespace kachirin::chime
