#pragma once

#include "audio_clip.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kachirin::chime {

// What tells one version of a sound file from another without reading it.
struct FileStamp {
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type writeTime{};

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of an existing regular file; std::nullopt when there is none.
[[nodiscard]] std::optional<FileStamp> stampOf(const std::filesystem::path& path);
// The stamp of the first of the candidates that is an existing regular file.
[[nodiscard]] std::optional<FileStamp> firstExisting(const std::vector<std::filesystem::path>& candidates);

// The chime decoded once and kept while its file is unchanged: the file is
// read and decoded again only when another one is found or the one found has
// another size or last-write time. No file, or one that is no WAV that can be
// played, gives the built-in chime (kept as well, so a bad file is not read
// again at every play).
class ClipCache {
public:
    using Read = std::function<std::vector<std::uint8_t>(const std::filesystem::path&)>;

    explicit ClipCache(Read read);

    // found: the file located and its stamp, or std::nullopt when there is none.
    [[nodiscard]] std::shared_ptr<const AudioClip> clipFor(const std::optional<FileStamp>& found);

private:
    Read read_;
    std::optional<FileStamp> stamp_;
    std::shared_ptr<const AudioClip> clip_;
};

// The built-in chime, made once.
[[nodiscard]] std::shared_ptr<const AudioClip> builtInClip();

} // namespace kachirin::chime
