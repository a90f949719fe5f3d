// The clip as the system's sound routine plays it from memory.
#include "chime/wav_clip.h"
#include "sound/wav_bytes.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace kachirin::win32 {
namespace {

TEST(WavBytes, TheChimeInMemoryDecodesToTheSameClip)
{
    const chime::AudioClip clip{22050, 2, {0, 1, -1, 32767, -32768, 1234}};
    const std::vector<std::uint8_t> bytes = wavBytes(clip);
    EXPECT_EQ(bytes.size(), 44U + clip.samples.size() * 2);
    const std::optional<chime::AudioClip> decoded = chime::decodeWav(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, clip);
}

} // namespace
} // namespace kachirin::win32
