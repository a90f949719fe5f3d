/*
 * Turns a file name into a stamped file, and an open file into bytes through the caller's read
 * function.
 */
#include "chime_lookup.h"

#include "wav_clip.h"

namespace kachirin::chime {

std::optional<FileStamp> findChime(const ChimeFolders& folders, const std::filesystem::path& fileName)
{
    return firstExisting(chimeCandidates(folders, fileName));
}

std::vector<std::uint8_t> readSmallFile(std::optional<std::uintmax_t> regularSize, const ReadSome& readSome)
{
    // Checked before the buffer is allocated, so the announced size cannot ask for more than
    // kMaxWavBytes.
    if (!regularSize.has_value() || *regularSize == 0 || *regularSize > kMaxWavBytes)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*regularSize));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t got = readSome(bytes.data() + done, bytes.size() - done);
        // A count above the space left would carry done past the buffer, so it ends the loop as 0
        // does.
        if (got == 0 || got > bytes.size() - done)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

} // namespace kachirin::chime
