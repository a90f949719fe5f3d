#pragma once

#include <cstdint>
#include <vector>

namespace kachirin::chime {

// Interleaved signed 16-bit samples.
struct AudioClip {
    int sampleRate;
    int channels;
    std::vector<std::int16_t> samples;

    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

} // namespace kachirin::chime
