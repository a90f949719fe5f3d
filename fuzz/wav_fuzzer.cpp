// Arbitrary bytes as the sound file: decoding never crashes, and whatever it
// accepts is a clip that can be played as it stands.
#include "chime/wav_clip.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto clip = kachirin::chime::decodeWav(std::span<const std::uint8_t>(data, size));
    if (!clip)
        return 0;
    if (clip->sampleRate <= 0 || clip->channels <= 0 ||
        clip->samples.size() % std::size_t(clip->channels) != 0) {
        std::fprintf(stderr, "accepted clip is not playable: rate %d, channels %d, %zu samples\n",
                     clip->sampleRate, clip->channels, clip->samples.size());
        std::abort();
    }
    return 0;
}
