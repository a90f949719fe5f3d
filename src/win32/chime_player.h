#pragma once

#include "chime/audio_clip.h"
#include "chime/chime_candidates.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kachirin::win32 {

// The chime at each expiry, through the system's sound routine (PlaySound)
// from memory, without waiting: the file named, looked for in the working
// folder, beside the program, then in %APPDATA%\Kachirin; the built-in chime
// when none is there or the one found is no WAV that can be played. A new
// play starts the sound again from its beginning.
class ChimePlayer {
public:
    ChimePlayer() = default;
    ~ChimePlayer();
    ChimePlayer(const ChimePlayer&) = delete;
    ChimePlayer& operator=(const ChimePlayer&) = delete;
    ChimePlayer(ChimePlayer&&) = delete;
    ChimePlayer& operator=(ChimePlayer&&) = delete;

    void play(const std::string& fileName);

    // The folders a bare name is looked for in: the working folder, the
    // program's, then %APPDATA% (its Kachirin subfolder).
    [[nodiscard]] static chime::ChimeFolders folders();
    // The first existing file of that name in them; empty when there is none.
    [[nodiscard]] static std::filesystem::path locate(const std::string& fileName);
    // What play() plays for that name.
    [[nodiscard]] static chime::AudioClip clipFor(const std::string& fileName);

private:
    std::vector<std::uint8_t> playing_;
};

} // namespace kachirin::win32
