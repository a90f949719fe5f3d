/*
 * Feeds the decoder files built byte by byte, some accepted with known samples and others wrong in
 * one chosen way, and checks the encoder against the same test writer. Many bad files are made by
 * patching or cutting a good one at fixed offsets, so they depend on the 44-byte header that
 * wavBytes() writes. The last test looks at the built-in chime's length and loudness.
 */
#include "chime/built_in_chime.h"
#include "chime/wav_clip.h"
#include "wav_bytes.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using kachirin::chime::AudioClip;
using kachirin::chime::decodeWav;
using kachirin::chime::encodeWav;
using kachirin::chime::test::le16;
using kachirin::chime::test::le32;
using kachirin::chime::test::pcm16;
using kachirin::chime::test::wavBytes;

namespace {

// The view refers to the string's own bytes, which live until the call returns.
std::optional<AudioClip> decode(const std::string& bytes)
{
    return decodeWav({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Two digits make one byte, so "0080ff" gives three; a single digit left at the end is ignored.
std::string hex(const std::string& digits)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

std::string floats(std::initializer_list<float> values)
{
    std::string out;
    for (const float value : values) {
        // Copies the float's bits and writes them low byte first: 0.5 is 0x3F000000, stored as 00
        // 00 00 3f.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        out += le32(bits);
    }
    return out;
}

// WAVE_FORMAT_EXTENSIBLE header for PCM of the given size.
std::string extensible(int channels, int bits, const std::string& data)
{
    // The usual 16 bytes are followed by the extension's length, 22, and its content: the valid
    // bits (2 bytes), the speaker mask (4) and the subformat (16), 40 bytes in all. Mask 3 is
    // front left and right, 4 the front centre.
    std::string fmt = le16(0xFFFE) + le16(static_cast<std::uint16_t>(channels)) + le32(22050) +
                      le32(static_cast<std::uint32_t>(22050 * channels * bits / 8)) +
                      le16(static_cast<std::uint16_t>(channels * bits / 8)) +
                      le16(static_cast<std::uint16_t>(bits)) + le16(22) +
                      le16(static_cast<std::uint16_t>(bits)) + le32(channels == 2 ? 3 : 4) +
                      hex("0100000000001000800000aa00389b71");
    // The RIFF size covers "WAVE" and both chunks with their 8-byte headers; four bytes of data
    // give 4 + 8 + 40 + 8 + 4 = 64.
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size())) + "WAVEfmt " +
           le32(static_cast<std::uint32_t>(fmt.size())) + fmt + "data" +
           le32(static_cast<std::uint32_t>(data.size())) + data;
}

// Overwrites as many bytes as it is given, so the length and all later offsets stay the same.
std::string replaced(std::string bytes, std::size_t at, const std::string& with)
{
    return bytes.replace(at, with.size(), with);
}

// A file the decoder must accept, with the exact clip expected from it.
struct Decodable {
    const char* name;
    std::string file;
    int rate;
    int channels;
    std::vector<std::int16_t> samples;
};

std::vector<Decodable> decodable()
{
    std::string withList = wavBytes(22050, 1, 16, pcm16({42}));
    // Byte 36 is where the data chunk begins. The chunk announces 3 bytes but takes 4 with its
    // padding, so a decoder that forgot the padding would look for "data" one byte early. The RIFF
    // size is not raised by the 12 bytes added, so this passes only while decoding does not stop
    // there.
    withList.insert(36, "LIST" + le32(3) + "abc" + std::string(1, '\0'));
    // Integer samples become 16-bit by their top bits: the 8-bit byte ff is (255 - 128) * 256 =
    // 32512, and the 24-bit bytes ff 34 12 are 0x1234FF, which gives 0x1234. Floats are scaled by
    // 32767, so -1.0 gives -32767, and 2.0 is clamped to 32767. In the odd stereo case, 9 has no
    // partner and is dropped.
    return {
        {"16-bit mono",
         wavBytes(22050, 1, 16, pcm16({0, 1000, -32768, 32767})),
         22050,
         1,
         {0, 1000, -32768, 32767}},
        {"16-bit stereo", wavBytes(44100, 2, 16, pcm16({1, -1, 2, -2})), 44100, 2, {1, -1, 2, -2}},
        {"8-bit unsigned", wavBytes(8000, 1, 8, hex("0080ff")), 8000, 1, {-32768, 0, 32512}},
        {"24-bit keeps the top bits",
         wavBytes(48000, 1, 24, hex("ff3412000080")),
         48000,
         1,
         {0x1234, -32768}},
        {"32-bit integer", wavBytes(48000, 1, 32, hex("ffff3412")), 48000, 1, {0x1234}},
        {"32-bit float, clamped, NaN silent",
         wavBytes(22050, 1, 32, floats({0.5F, -1.0F, 2.0F, std::numeric_limits<float>::quiet_NaN()}), 3),
         22050,
         1,
         {16384, -32767, 32767, 0}},
        {"extensible PCM", extensible(2, 16, pcm16({5, 6})), 22050, 2, {5, 6}},
        {"odd trailing bytes of a frame are dropped",
         wavBytes(22050, 2, 16, pcm16({7, 8, 9})),
         22050,
         2,
         {7, 8}},
        // A padded odd-sized chunk before the data is skipped.
        {"odd chunk before data", withList, 22050, 1, {42}},
    };
}

TEST(WavClip, DecodesFormats)
{
    for (const Decodable& one : decodable()) {
        SCOPED_TRACE(one.name);
        const std::optional<AudioClip> clip = decode(one.file);
        // Stops here on a refused file, as the lines below dereference the clip.
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->sampleRate, one.rate);
        EXPECT_EQ(clip->channels, one.channels);
        EXPECT_EQ(clip->samples, one.samples);
    }
}

TEST(WavClip, RefusesWhatCannotBePlayed)
{
    // In this file the form type is at byte 8, the fmt chunk at 12, the block align at 32, the
    // data chunk at 36 and its size at 40; the cases below cut and patch there.
    const std::string good = wavBytes(22050, 1, 16, pcm16({1, 2, 3, 4}));
    // Each row is meant to fail for the reason it names. Nine channels come with nine samples, a
    // whole frame, so the channel count alone is wrong; the patched block align says 4 where
    // 16-bit mono needs 2. A data size of 0xFFFFFFFF added to offset 44 would wrap to 43 in 32
    // bits and seem to fit.
    const struct {
        const char* name;
        std::string file;
    } refused[] = {
        {"empty", {}},
        {"text", "this is not a sound file at all, honestly\n"},
        {"RIFF but not WAVE", replaced(good, 8, "AVI ")},
        {"no data chunk", good.substr(0, 36)},
        {"no samples", wavBytes(22050, 1, 16, {})},
        {"data before fmt", "RIFF" + le32(20) + "WAVEdata" + le32(2) + pcm16({1}) + good.substr(12, 24)},
        {"data longer than the file", replaced(good, 40, le32(1000))},
        {"data size 0xFFFFFFFF", replaced(good, 40, le32(0xFFFFFFFFU))},
        {"compressed (ADPCM)", wavBytes(22050, 1, 4, std::string(64, '\x11'), 2)},
        {"zero channels", wavBytes(22050, 0, 16, pcm16({1, 2}))},
        {"nine channels", wavBytes(22050, 9, 16, pcm16(std::vector<std::int16_t>(9, 1)))},
        {"12-bit samples", wavBytes(22050, 1, 12, pcm16({1, 2}))},
        {"rate 0", wavBytes(0, 1, 16, pcm16({1, 2}))},
        {"block align disagrees", replaced(good, 32, hex("0400"))},
        {"fmt chunk too short",
         "RIFF" + le32(30) + "WAVEfmt " + le32(6) + good.substr(20, 6) + good.substr(36)},
    };
    for (const auto& one : refused)
        EXPECT_FALSE(decode(one.file).has_value()) << one.name;
}

TEST(WavClip, RefusesEveryTruncation)
{
    // The file has 56 bytes. From length 44 on the header is complete but announces 12 bytes of
    // data that are not all there, so a shortened clip must not be accepted.
    const std::string good = wavBytes(22050, 2, 16, pcm16({1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(decode(good).has_value());
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(decode(good.substr(0, length)).has_value()) << length;
}

// The writer's file is the canonical one the decoder's cases are built of,
// and reads back as the same clip.
TEST(WavClip, EncodesACanonicalFileThatDecodesToTheSameClip)
{
    // The sample counts are multiples of the channel counts, so no partial frame is lost on
    // reading back; 16 samples in eight channels are two frames.
    const struct {
        const char* name;
        AudioClip clip;
    } cases[] = {
        {"mono, as the shipped chime", {22050, 1, {0, 1, -1, 32767, -32768}}},
        {"stereo", {22050, 2, {0, 1, -1, 32767, -32768, 1234}}},
        {"eight channels at 44.1 kHz", {44100, 8, std::vector<std::int16_t>(16, -7)}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        const std::vector<std::uint8_t> bytes = encodeWav(one.clip);
        // A 44-byte header and two bytes a sample: the five mono samples make 54.
        EXPECT_EQ(bytes.size(), 44U + one.clip.samples.size() * 2);
        // Compared with the tests' own writer, since a mistake shared by encoder and decoder would
        // cancel out in the round trip below.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
                  wavBytes(one.clip.sampleRate, one.clip.channels, 16, pcm16(one.clip.samples)));
        const std::optional<AudioClip> decoded = decodeWav(bytes);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, one.clip);
    }
}

TEST(BuiltInChime, IsAudible)
{
    const AudioClip chime = kachirin::chime::defaultChime();
    EXPECT_EQ(chime.channels, 1);
    // With one channel, as checked above, the number of samples over the rate is the length.
    const double seconds = static_cast<double>(chime.samples.size()) / chime.sampleRate;
    EXPECT_TRUE(seconds > 0.5 && seconds < 3.0) << seconds;
    const auto [low, high] = std::minmax_element(chime.samples.begin(), chime.samples.end());
    EXPECT_TRUE(*high > 4000 && *low < -4000);   // clearly audible
    // The conversion clamps at 32767 either way, so a peak at that value would mean the sum was
    // too loud.
    EXPECT_TRUE(*high < 32767 && *low > -32767); // and not clipped
}

} // namespace
