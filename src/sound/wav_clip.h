#pragma once

#include "audio_clip.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kachirin::sound {

// The sound in a WAV file's bytes (integer PCM of 8 to 32 bits or float, 1 to
// 8 channels), or std::nullopt for anything that is not a complete, playable
// WAV. Safe on any bytes.
[[nodiscard]] std::optional<AudioClip> decodeWav(std::span<const std::uint8_t> bytes);

} // namespace kachirin::sound
