#pragma once

#include "chime_candidates.h"
#include "clip_cache.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace kachirin::chime {

// The chime file a name stands for: the first of its candidates
// (chimeCandidates) that is an existing regular file, with its stamp;
// std::nullopt when there is none.
[[nodiscard]] std::optional<FileStamp> findChime(const ChimeFolders& folders,
                                                 const std::filesystem::path& fileName);

// How a front end reads the open file: up to size bytes into `into`; the
// count read, 0 at the file's end or on a failure.
using ReadSome = std::function<std::size_t(std::uint8_t* into, std::size_t size)>;

// The whole of an open sound file, as each front end reads it through its
// system: nothing unless it is a regular file (regularSize, its size) of 1
// to kMaxWavBytes bytes, else what could be read of it from its beginning.
[[nodiscard]] std::vector<std::uint8_t> readSmallFile(std::optional<std::uintmax_t> regularSize,
                                                      const ReadSome& readSome);

} // namespace kachirin::chime
