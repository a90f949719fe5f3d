#pragma once

#include "chime/audio_clip.h"
#include "chime/chime_candidates.h"
#include "chime/chime_worker.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kachirin::win32 {

// The chime at each expiry, through the system's sound routine (PlaySound)
// from memory, without waiting: the file named, looked for in the working
// folder, beside the program, then in %APPDATA%\Kachirin; the built-in chime
// when none is there or the one found is no WAV that can be played. A new
// play starts the sound again from its beginning. The file is found, read and
// decoded off the user-interface thread, and only again once it has changed.
class ChimePlayer {
public:
    ChimePlayer();
    ~ChimePlayer();
    ChimePlayer(const ChimePlayer&) = delete;
    ChimePlayer& operator=(const ChimePlayer&) = delete;
    ChimePlayer(ChimePlayer&&) = delete;
    ChimePlayer& operator=(ChimePlayer&&) = delete;

    // Returns at once.
    void play(const std::string& fileName);
    // Returns once every play so far has reached the sound routine.
    void waitIdle();

    // The folders a bare name is looked for in: the working folder, the
    // program's, then %APPDATA% (its Kachirin subfolder).
    [[nodiscard]] static chime::ChimeFolders folders();

private:
    // On the worker's thread.
    void sound(const std::shared_ptr<const chime::AudioClip>& clip);

    std::shared_ptr<const chime::AudioClip> converted_; // the clip playing_ holds
    std::vector<std::uint8_t> playing_;
    std::unique_ptr<chime::ChimeWorker> worker_;
};

} // namespace kachirin::win32
