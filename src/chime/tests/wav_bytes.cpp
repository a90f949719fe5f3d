/*
 * Builds WAV bytes field by field for the tests. Nothing is validated, so a header that a decoder
 * must refuse can be written as easily as a good one.
 */
#include "wav_bytes.h"

namespace kachirin::chime::test {

std::string le16(std::uint16_t value)
{
    // Low byte first: 0x1234 becomes 34 12.
    return {static_cast<char>(value & 0xFFU), static_cast<char>(value >> 8)};
}

std::string le32(std::uint32_t value)
{
    return le16(static_cast<std::uint16_t>(value & 0xFFFFU)) + le16(static_cast<std::uint16_t>(value >> 16));
}

std::string wavBytes(int sampleRate, int channels, int bitsPerSample, const std::string& data,
                     std::uint16_t formatTag)
{
    // 16-bit stereo gives 4; 4-bit mono gives 0, as the division drops the rest.
    const auto blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    std::string out("RIFF");
    // The 36 are 4 bytes of "WAVE", 24 of the fmt chunk with its header and 8 of the data header;
    // the samples start at byte 44.
    out += le32(static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    out += le32(16);
    out += le16(formatTag);
    out += le16(static_cast<std::uint16_t>(channels));
    out += le32(static_cast<std::uint32_t>(sampleRate));
    out += le32(static_cast<std::uint32_t>(sampleRate) * blockAlign);
    out += le16(blockAlign);
    out += le16(static_cast<std::uint16_t>(bitsPerSample));
    out += "data";
    out += le32(static_cast<std::uint32_t>(data.size()));
    out += data;
    return out;
}

std::string pcm16(const std::vector<std::int16_t>& samples)
{
    std::string out;
    // The cast keeps the bit pattern, so -1 is written as ff ff.
    for (const std::int16_t sample : samples)
        out += le16(static_cast<std::uint16_t>(sample));
    return out;
}

} // namespace kachirin::chime::test
