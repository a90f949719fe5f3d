// Writes Kachirin's chime: two bell tones, a major third apart and falling,
// about 1.5 s of 16-bit mono PCM at 22050 Hz.
//   make_chime OUT.wav      write the chime
//   make_chime --check WAV  exit 0 when WAV is the chime this program makes
#include "chime/wav_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kLength = 1.5;

struct Partial {
    double ratio;
    double level;
    double decay; // per second
};

// A struck bell: the hum an octave below, the fundamental, and a few upper
// partials that die away faster than the fundamental.
constexpr std::array<Partial, 5> kBell = {{
    {0.5, 0.10, 2.0},
    {1.0, 1.00, 2.6},
    {2.0, 0.35, 4.0},
    {2.76, 0.12, 6.0},
    {4.07, 0.05, 9.0},
}};

struct Strike {
    double at;    // seconds
    double pitch; // Hz
    double level;
};

constexpr std::array<Strike, 2> kStrikes = {{{0.0, 659.26, 1.0}, {0.42, 523.25, 0.9}}}; // E5, C5

std::vector<std::int16_t> synthesise()
{
    const auto count = static_cast<std::size_t>(kLength * kRate);
    std::vector<double> mix(count, 0.0);
    for (const Strike& strike : kStrikes) {
        const auto start = static_cast<std::size_t>(strike.at * kRate);
        for (std::size_t i = start; i < count; ++i) {
            const double t = static_cast<double>(i - start) / kRate;
            const double attack = std::min(1.0, t / 0.004);
            double value = 0.0;
            for (const Partial& partial : kBell)
                value += partial.level * std::exp(-partial.decay * t) *
                         std::sin(2.0 * std::numbers::pi * strike.pitch * partial.ratio * t);
            mix[i] += strike.level * attack * value;
        }
    }
    std::vector<std::int16_t> samples(count);
    const double fadeLength = 0.08 * kRate;
    for (std::size_t i = 0; i < count; ++i) {
        const double fade = std::min(1.0, static_cast<double>(count - i) / fadeLength);
        const double value = std::clamp(0.38 * mix[i] * fade, -1.0, 1.0);
        samples[i] = static_cast<std::int16_t>(std::lround(value * 32767.0));
    }
    return samples;
}

// The header must match exactly; a sample may differ by one step, as the
// last bit of sin() may differ between C libraries.
bool sameChime(const std::vector<std::uint8_t>& made, const std::vector<std::uint8_t>& found)
{
    constexpr std::size_t kHeader = 44;
    if (made.size() != found.size() || !std::equal(made.begin(), made.begin() + kHeader, found.begin()))
        return false;
    for (std::size_t i = kHeader; i + 1 < made.size(); i += 2) {
        const auto a = static_cast<std::int16_t>(made[i] | (made[i + 1] << 8));
        const auto b = static_cast<std::int16_t>(found[i] | (found[i + 1] << 8));
        if (std::abs(a - b) > 1)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::uint8_t> made = kachirin::chime::encodeWav({kRate, 1, synthesise()});
    if (argc == 3 && std::string(argv[1]) == "--check") {
        std::ifstream in(argv[2], std::ios::binary);
        const std::vector<std::uint8_t> found{std::istreambuf_iterator<char>(in), {}};
        if (sameChime(made, found))
            return 0;
        std::fprintf(stderr, "%s is not the chime make_chime writes\n", argv[2]);
        return 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_chime OUT.wav | make_chime --check WAV\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(made.data()), static_cast<std::streamsize>(made.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
