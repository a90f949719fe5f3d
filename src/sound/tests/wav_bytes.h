#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace kachirin::sound::test {

// A canonical WAV file: a "fmt " chunk (format tag 1, PCM, unless told) and a data chunk.
QByteArray wavBytes(int sampleRate, int channels, int bitsPerSample, const QByteArray& data,
                    std::uint16_t formatTag = 1);
QByteArray pcm16(const std::vector<std::int16_t>& samples);

} // namespace kachirin::sound::test
