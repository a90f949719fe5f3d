/*
 * Converts between the bytes of a WAV file and 16-bit samples in memory. Decoding walks the chunks
 * with a bounds-checked cursor: the format chunk is validated first, and the result fixes how the
 * data chunk is cut into samples and how each is brought to 16 bits. Any failed check ends in an
 * empty result, so a caller gets a whole clip or none. Encoding goes the other way in one pass,
 * appending a fixed header and then the samples, low byte first.
 */
#include "wav_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace kachirin::chime {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 8;

// The tail shared by every KSDATAFORMAT_SUBTYPE GUID; the first two bytes
// carry the plain format tag.
constexpr std::array<std::uint8_t, 14> kSubtypeTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Reads little-endian numbers from a span; every read is bounds-checked.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::size_t remaining() const { return bytes_.size() - pos_; }
    [[nodiscard]] std::size_t position() const { return pos_; }

    // A failed call leaves the position where it was, as do the reads below. Comparing with what
    // remains, rather than adding to the position first, keeps a huge count from wrapping round.
    bool skip(std::size_t count)
    {
        if (count > remaining())
            return false;
        pos_ += count;
        return true;
    }
    bool u16(std::uint16_t& out)
    {
        if (remaining() < 2)
            return false;
        out = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& out)
    {
        if (remaining() < 4)
            return false;
        out = static_cast<std::uint32_t>(bytes_[pos_]) | (static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8) |
              (static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16) |
              (static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24);
        pos_ += 4;
        return true;
    }
    bool tag(std::array<char, 4>& out)
    {
        if (remaining() < 4)
            return false;
        std::memcpy(out.data(), bytes_.data() + pos_, 4);
        pos_ += 4;
        return true;
    }
    // Gives a view into the caller's bytes without copying or advancing, so the caller must skip
    // past it. A count beyond the end is cut short, which makes the size of the result worth
    // checking.
    [[nodiscard]] std::span<const std::uint8_t> take(std::size_t count) const
    {
        return bytes_.subspan(pos_, std::min(count, remaining()));
    }

private:
    std::span<const std::uint8_t> bytes_;
    // Never exceeds the size of the span, so the subtraction in remaining() cannot wrap.
    std::size_t pos_ = 0;
};

// The text must hold at least four characters, and a tag shorter than that is padded with spaces,
// as in "fmt ".
bool isTag(const std::array<char, 4>& tag, const char* text)
{
    return std::memcmp(tag.data(), text, 4) == 0;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

std::optional<Format> parseFormat(std::span<const std::uint8_t> chunk)
{
    Reader in(chunk);
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    // The reads run in the order the fields lie in the chunk and stop at the first that fails, so
    // a chunk under 16 bytes is refused. The byte rate is read only to get past it.
    if (!in.u16(tag) || !in.u16(channels) || !in.u32(rate) || !in.u32(byteRate) || !in.u16(blockAlign) ||
        !in.u16(bits))
        return std::nullopt;
    if (tag == kFormatExtensible) {
        std::uint16_t extraSize = 0;
        std::uint16_t validBits = 0;
        std::uint32_t channelMask = 0;
        std::uint16_t subtype = 0;
        // The extension has to hold 22 bytes: 2 for the valid bits, 4 for the channel mask and 16
        // for the GUID, whose first two bytes are read here as the subtype.
        if (!in.u16(extraSize) || extraSize < 22 || !in.u16(validBits) || !in.u32(channelMask) ||
            !in.u16(subtype))
            return std::nullopt;
        const auto tail = in.take(kSubtypeTail.size());
        // The size is compared first because take() may return fewer than 14 bytes, and std::equal
        // would then compare a shorter run and could still succeed.
        if (tail.size() != kSubtypeTail.size() || !std::equal(tail.begin(), tail.end(), kSubtypeTail.begin()))
            return std::nullopt;
        // From here on an extensible file is treated like a plain one with the same tag.
        tag = subtype;
    }
    if (tag != kFormatPcm && tag != kFormatFloat)
        return std::nullopt;
    if (channels < 1 || channels > kMaxChannels || rate < kMinRate || rate > kMaxRate)
        return std::nullopt;
    // Letting through only whole-byte widths that sampleAt knows keeps its default case out of
    // reach and the frame size in decodeWav above zero.
    const bool integerOk = tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = tag == kFormatFloat && (bits == 32 || bits == 64);
    if (!integerOk && !floatOk)
        return std::nullopt;
    // Samples must be packed without gaps, since decodeWav steps from one to the next by sample
    // size alone. Two channels of 24 bits need a block of 2 * 3 = 6 bytes.
    if (blockAlign != channels * (bits / 8))
        return std::nullopt;
    return Format{tag, channels, static_cast<int>(rate), bits};
}

std::int16_t fromFloat(double value)
{
    // NaN would pass through the clamp unchanged, and lround has no defined result for it.
    if (!(value == value)) // NaN
        return 0;
    // Scaling by 32767 keeps both ends within 16 bits: 1.0 gives 32767, -1.0 gives -32767, and
    // anything louder, infinity included, is held at those.
    const double scaled = std::clamp(value, -1.0, 1.0) * 32767.0;
    return static_cast<std::int16_t>(std::lround(scaled));
}

// Reads bitsPerSample / 8 bytes from p without a check of its own; decodeWav's sample count keeps
// that within the chunk.
std::int16_t sampleAt(const std::uint8_t* p, const Format& format)
{
    switch (format.bitsPerSample) {
    case 8: // unsigned, centred on 128
        // Moves the midpoint to 0 and widens the range: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
    case 16:
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    case 24:
        // Keeps the upper two of the three bytes; p[0], the least significant, is dropped without
        // rounding.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[1] | (p[2] << 8)));
    case 32: {
        std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                             (static_cast<std::uint32_t>(p[2]) << 16) |
                             (static_cast<std::uint32_t>(p[3]) << 24);
        if (format.tag == kFormatFloat) {
            float value = 0;
            std::memcpy(&value, &bits, sizeof value);
            return fromFloat(value);
        }
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits >> 16));
    }
    case 64: {
        std::uint64_t bits = 0;
        // Starts at the last byte, the most significant, so the value comes out right whatever the
        // byte order of the machine.
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | p[i];
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return fromFloat(value);
    }
    default:
        return 0;
    }
}

} // namespace

std::optional<AudioClip> decodeWav(std::span<const std::uint8_t> bytes)
{
    Reader in(bytes);
    std::array<char, 4> tag{};
    std::uint32_t riffSize = 0;
    // The RIFF size is read to reach the next tag but not compared with the real length; the chunk
    // sizes below are what count.
    if (!in.tag(tag) || !isTag(tag, "RIFF") || !in.u32(riffSize) || !in.tag(tag) || !isTag(tag, "WAVE"))
        return std::nullopt;

    // Stays empty until a format chunk has been accepted, so a data chunk that comes before it is
    // refused.
    std::optional<Format> format;
    // Eight bytes are enough for a chunk's tag and size, so the two reads below cannot fail and
    // their results are not tested. Fewer bytes left over at the end are ignored.
    while (in.remaining() >= 8) {
        std::uint32_t size = 0;
        in.tag(tag);
        in.u32(size);
        if (size > in.remaining())
            return std::nullopt; // truncated
        const auto chunk = in.take(size);
        if (isTag(tag, "fmt ")) {
            format = parseFormat(chunk);
            if (!format)
                return std::nullopt;
        } else if (isTag(tag, "data")) {
            if (!format)
                return std::nullopt;
            const std::size_t frameBytes = static_cast<std::size_t>(format->channels) *
                                           static_cast<std::size_t>(format->bitsPerSample / 8);
            // The division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
            // frame, give 2 frames.
            const std::size_t frames = chunk.size() / frameBytes;
            if (frames == 0)
                return std::nullopt;
            const std::size_t count = frames * static_cast<std::size_t>(format->channels);
            const std::size_t sampleBytes = static_cast<std::size_t>(format->bitsPerSample / 8);
            AudioClip clip{format->sampleRate, format->channels, std::vector<std::int16_t>(count)};
            // Samples keep the file's order, with the channels interleaved. The first data chunk
            // ends the decoding, and later chunks are not looked at.
            for (std::size_t i = 0; i < count; ++i)
                clip.samples[i] = sampleAt(chunk.data() + i * sampleBytes, *format);
            return clip;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        in.skip(size);
        if ((size & 1U) != 0)
            in.skip(1);
    }
    return std::nullopt;
}

namespace {

void put(std::vector<std::uint8_t>& out, std::string_view tag)
{
    for (const char letter : tag)
        out.push_back(static_cast<std::uint8_t>(letter));
}

// Writes only the low 16 bits; anything above them is discarded.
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

std::vector<std::uint8_t> encodeWav(const AudioClip& clip)
{
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    put(out, "RIFF");
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples. The 8 bytes up to here bring the header to the 44
    // reserved above.
    put32(out, 36 + dataBytes);
    put(out, "WAVE");
    put(out, "fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    put(out, "data");
    put32(out, dataBytes);
    // The cast keeps the bit pattern of negative samples: -2 is written as FE FF.
    for (const std::int16_t sample : clip.samples)
        put16(out, static_cast<std::uint16_t>(sample));
    return out;
}

} // namespace kachirin::chime
