#pragma once

#include "chime/audio_clip.h"

#include <cstdint>
#include <vector>

namespace kachirin::win32 {

// The clip as a WAV file in memory (16-bit PCM), as the system's sound
// routine plays it from memory.
[[nodiscard]] std::vector<std::uint8_t> wavBytes(const chime::AudioClip& clip);

} // namespace kachirin::win32
