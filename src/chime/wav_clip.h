#pragma once

#include "audio_clip.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kachirin::chime {

// Larger sound files are not read: no chime is that long.
inline constexpr std::size_t kMaxWavBytes = 32 * 1024 * 1024;

// The sound in a WAV file's bytes (integer PCM of 8 to 32 bits or float, 1 to
// 8 channels), or std::nullopt for anything that is not a complete, playable
// WAV. Safe on any bytes.
[[nodiscard]] std::optional<AudioClip> decodeWav(std::span<const std::uint8_t> bytes);

// The clip as a canonical WAV file's bytes: 16-bit integer PCM, a "fmt " and
// a "data" chunk; what the Windows sound routine plays from memory and the
// shipped Chime.wav.
[[nodiscard]] std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

} // namespace kachirin::chime
