#pragma once

// What the chime module (kachirin-chime.so, loaded at the first chime so that
// nothing of the sound system is loaded before) offers the program: a C table
// of functions, found under kChimeEntry. All of them return at once.
#include <cstddef>
#include <cstdint>

namespace kachirin::sound {

inline constexpr const char* kChimeEntry = "kachirin_chime_module";
// Raised whenever the table changes, so that a stale module is refused.
inline constexpr int kChimeAbi = 2;

extern "C" {
// Interleaved 16-bit samples.
struct ChimeClip {
    const std::int16_t* samples;
    std::size_t count;
    int sampleRate;
    int channels;
};

struct ChimeModule {
    int abi;
    // Plays the first of the clips that a device opens for, from the start,
    // in place of whatever still plays. The clips are copied. The audio
    // system is started and the device opened on a thread of the module's,
    // which closes both and ends once the chime has played out.
    void (*play)(const ChimeClip* clips, std::size_t count);
    // True from a play until its chime has played out and all is let go.
    bool (*busy)();
    // Keeps the device open after a chime (for measurement).
    void (*setKeepsDevice)(bool keeps);
    // Stops what plays and lets everything go before returning.
    void (*release)();
};

using ChimeModuleEntry = const ChimeModule* (*)();
}

} // namespace kachirin::sound
