/*
 * Stamps files and keeps the last decoded clip together with the stamp it was decoded from. Clips
 * are shared, so one already handed out stays valid after the cache replaces it.
 */
#include "clip_cache.h"

#include "built_in_chime.h"
#include "wav_clip.h"

#include <system_error>

namespace kachirin::chime {

std::optional<FileStamp> stampOf(const std::filesystem::path& path)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    // The file can vanish between these calls, so each reports through the error code and a
    // failure counts as no file.
    FileStamp stamp{path, std::filesystem::file_size(path, error), {}};
    if (error)
        return std::nullopt;
    stamp.writeTime = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return stamp;
}

std::optional<FileStamp> firstExisting(const std::vector<std::filesystem::path>& candidates)
{
    for (const std::filesystem::path& candidate : candidates) {
        if (std::optional<FileStamp> stamp = stampOf(candidate))
            return stamp;
    }
    return std::nullopt;
}

std::shared_ptr<const AudioClip> builtInClip()
{
    static const std::shared_ptr<const AudioClip> clip = std::make_shared<const AudioClip>(defaultChime());
    return clip;
}

ClipCache::ClipCache(Read read) : read_(std::move(read)) {}

std::shared_ptr<const AudioClip> ClipCache::clipFor(const std::optional<FileStamp>& found)
{
    // Leaves clip_ and stamp_ alone, so a file that comes back unchanged is not decoded again.
    if (!found)
        return builtInClip();
    if (clip_ != nullptr && stamp_ == found)
        return clip_;
    std::optional<AudioClip> decoded = decodeWav(read_(found->path));
    clip_ = decoded ? std::make_shared<const AudioClip>(*std::move(decoded)) : builtInClip();
    // Set only after reading and decoding, so if either throws, the old stamp and clip still
    // belong together.
    stamp_ = found;
    return clip_;
}

} // namespace kachirin::chime
