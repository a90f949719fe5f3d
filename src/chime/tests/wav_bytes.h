#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kachirin::chime::test {

// A canonical WAV file's bytes: a "fmt " chunk (format tag 1, PCM, unless told) and a data chunk.
std::string wavBytes(int sampleRate, int channels, int bitsPerSample, const std::string& data,
                     std::uint16_t formatTag = 1);
std::string pcm16(const std::vector<std::int16_t>& samples);
// Little-endian numbers as bytes.
std::string le16(std::uint16_t value);
std::string le32(std::uint32_t value);

} // namespace kachirin::chime::test
