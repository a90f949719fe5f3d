#pragma once

// What the chime module (kachirin-chime.so, loaded at the first chime so that
// nothing of the sound system is loaded before) offers the program: a C table
// of functions, found under kChimeEntry.
#include <cstddef>
#include <cstdint>

namespace kachirin::platform {

inline constexpr const char* kChimeEntry = "kachirin_chime_module";
// Raised whenever the table changes, so that a stale module is refused.
inline constexpr int kChimeAbi = 1;

extern "C" {
struct ChimeModule {
    int abi;
    // Plays interleaved 16-bit samples from the start, in place of whatever
    // still plays. Starts the audio system and opens the device as needed;
    // false when nothing could be opened.
    bool (*play)(const std::int16_t* samples, std::size_t count, int sampleRate, int channels);
    // Milliseconds of samples not yet handed to the device, 0 when the chime
    // has gone out (or the device was lost), -1 when no device is open.
    int (*queuedMs)();
    // Closes the device and stops the audio system: nothing is left running.
    void (*release)();
};

using ChimeModuleEntry = const ChimeModule* (*)();
}

} // namespace kachirin::platform
