#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kachirin::platform {

// Interleaved signed 16-bit samples.
struct AudioClip {
    int sampleRate;
    int channels;
    std::vector<std::int16_t> samples;

    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

// The sound in a WAV file's bytes (integer PCM of 8 to 32 bits or float, 1 to
// 8 channels), or std::nullopt for anything that is not a complete, playable
// WAV. Safe on any bytes.
[[nodiscard]] std::optional<AudioClip> decodeWav(std::span<const std::uint8_t> bytes);

// The built-in chime, used when the sound file cannot be played.
[[nodiscard]] AudioClip defaultChime();

} // namespace kachirin::platform
