/*
 * Computes the chime in floating point, adding both tones into one buffer, then fades, scales and
 * converts the sum to 16-bit samples in a last pass.
 */
#include "built_in_chime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kachirin::chime {

namespace {

// Full scale is symmetric: -1.0 gives -32767, and 0.5 gives 16383.5, rounded to 16384. NaN is
// handled first because std::clamp would let it through to std::lround.
std::int16_t fromFloat(double value)
{
    if (!(value == value)) // NaN
        return 0;
    const double scaled = std::clamp(value, -1.0, 1.0) * 32767.0;
    return static_cast<std::int16_t>(std::lround(scaled));
}

} // namespace

AudioClip defaultChime()
{
    // A short "ding-dong": two bell-like tones a major third apart, each a
    // sine with a little of its octave, fading out.
    constexpr int kRate = 22050;
    constexpr double kToneSeconds = 0.45;
    constexpr std::array<double, 2> kPitches = {880.0, 698.46}; // A5, F5
    // 9922.5 is cut to 9922 samples a tone; with the tail of 11025 the clip has 30869 samples,
    // about 1.4 seconds.
    const int toneSamples = static_cast<int>(kToneSeconds * kRate);
    const int tail = kRate / 2;
    AudioClip clip{kRate, 1,
                   std::vector<std::int16_t>(static_cast<std::size_t>(toneSamples + toneSamples + tail))};
    std::vector<double> mix(clip.samples.size(), 0.0);
    for (std::size_t tone = 0; tone < kPitches.size(); ++tone) {
        const std::size_t start = tone * static_cast<std::size_t>(toneSamples);
        // A tone rings on to the end of the clip, so the second is added over the first.
        for (std::size_t i = 0; start + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double attack = std::min(1.0, t / 0.005);
            const double envelope = attack * std::exp(-t * 4.0);
            const double w = 2.0 * std::numbers::pi * kPitches[tone] * t;
            mix[start + i] += envelope * (0.8 * std::sin(w) + 0.2 * std::sin(2.0 * w) * std::exp(-t * 6.0));
        }
    }
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double fade = std::min(1.0, static_cast<double>(mix.size() - i) / (kRate * 0.05));
        // Two tones of at most 1.0 each give at most 0.9 here, so nothing is clipped.
        clip.samples[i] = fromFloat(0.45 * mix[i] * fade);
    }
    return clip;
}

} // namespace kachirin::chime
