/*
 * Lays out a clip as a WAV file in memory: a 44-byte header, then the samples in the clip's order.
 * The header's sizes are worked out before anything is written, and numbers and samples go out low
 * byte first whatever the machine's own order.
 */
#include "wav_bytes.h"

#include <string_view>

namespace kachirin::win32 {

namespace {

void put(std::vector<std::uint8_t>& out, std::string_view tag)
{
    for (const char letter : tag)
        out.push_back(static_cast<std::uint8_t>(letter));
}

void put16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    out.push_back(static_cast<std::uint8_t>((value >> 8U) & 0xFFU));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFFU);
    put16(out, value >> 16U);
}

} // namespace

std::vector<std::uint8_t> wavBytes(const chime::AudioClip& clip)
{
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    // Counts what follows this field: the header less its first 8 bytes, plus the samples. Six
    // samples take 12 bytes, giving 48.
    put32(out, 36 + dataBytes);
    put(out, "WAVE");
    put(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // integer PCM
    put16(out, channels);
    put32(out, rate);
    // Bytes per second: 22050 Hz in stereo gives 88200.
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    put(out, "data");
    put32(out, dataBytes);
    for (const std::int16_t sample : clip.samples)
        put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

} // namespace kachirin::win32
