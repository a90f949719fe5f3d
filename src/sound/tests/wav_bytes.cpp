/*
 * Builds WAV files in memory for the sound tests, writing header fields in file order and each
 * number little-endian whatever the host's byte order.
 */
#include "wav_bytes.h"

#include <QtEndian>

namespace kachirin::sound::test {

namespace {

void put16(QByteArray& out, std::uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray wavBytes(int sampleRate, int channels, int bitsPerSample, const QByteArray& data,
                    std::uint16_t formatTag)
{
    // Integer division rounds down: 16-bit stereo gives 4, 4-bit mono gives 0.
    const auto blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    QByteArray out("RIFF");
    // The size leaves out its own field and the "RIFF" before it: 44 header bytes less 8 is 36, so
    // 8 bytes of data give 44.
    put32(out, static_cast<std::uint32_t>(36 + data.size()));
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, formatTag);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<std::uint16_t>(bitsPerSample));
    out.append("data");
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.append(data);
    return out;
}

QByteArray pcm16(const std::vector<std::int16_t>& samples)
{
    QByteArray out;
    for (const std::int16_t sample : samples)
        put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

} // namespace kachirin::sound::test
