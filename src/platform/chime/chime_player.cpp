#include "chime_player.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace kachirin::platform::chime {

namespace {

// The device period: short enough that the chime starts well within a tenth
// of a second of the time-up, long enough not to run dry on a busy machine.
constexpr int kPeriodMs = 20;
constexpr const char* kApplicationName = "Kachirin";
constexpr const char* kStreamName = "Chime";
constexpr const char* kIconName = "kachirin";

// The power of two of frames nearest to kPeriodMs at that rate (SDL wants a
// power of two): 512 at 22.05 kHz, 1024 at 44.1 or 48 kHz.
Uint16 periodFrames(int sampleRate)
{
    const std::int64_t wanted = std::int64_t{sampleRate} * kPeriodMs / 1000;
    int frames = 64;
    while (frames < 4096 && frames * 3 / 2 < wanted)
        frames *= 2;
    return static_cast<Uint16>(frames);
}

// SDL 2.26 has no hint for the icon name, so it goes to the sound server
// through the variables its client libraries read: PULSE_PROP for PulseAudio
// (and PipeWire's PulseAudio service), PIPEWIRE_PROPS for PipeWire's own.
// A user's own setting stays as it is.
void nameTheIcon()
{
    const char* pulse = std::getenv("PULSE_PROP");
    if (pulse == nullptr || std::strstr(pulse, "application.icon_name") == nullptr) {
        std::string value = pulse != nullptr && *pulse != '\0' ? std::string(pulse) + ' ' : std::string();
        value += std::string("application.icon_name=") + kIconName;
        ::setenv("PULSE_PROP", value.c_str(), 1);
    }
    if (std::getenv("PIPEWIRE_PROPS") == nullptr)
        ::setenv("PIPEWIRE_PROPS", (std::string("{ application.icon-name = ") + kIconName + " }").c_str(), 1);
}

} // namespace

ChimePlayer::~ChimePlayer()
{
    release();
}

bool ChimePlayer::start()
{
    if (started_)
        return true;
    // Without this SDL installs its own SIGINT/SIGTERM handlers, and the
    // program would no longer end on SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, kApplicationName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kApplicationName);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kStreamName);
    // SDL's own messages would go to standard error; the chime logs nothing.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    nameTheIcon();
    started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return started_;
}

bool ChimePlayer::play(const std::int16_t* samples, std::size_t count, int sampleRate, int channels)
{
    // A device lost while the last chime played (the server went away, say)
    // is not used again: the audio system is started afresh.
    if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
        release();
    const std::size_t bytes = count * sizeof(std::int16_t);
    if (bytes > SDL_MAX_UINT32 || !start() || !open(sampleRate, channels)) {
        release();
        return false;
    }
    // From the start, in place of what still plays.
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, samples, static_cast<Uint32>(bytes)) != 0) {
        release();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

int ChimePlayer::queuedMs() const
{
    if (device_ == 0)
        return -1;
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
        return 0; // lost: what is queued will never play
    const std::int64_t perSecond =
        std::int64_t{deviceRate_} * deviceChannels_ * std::int64_t{sizeof(std::int16_t)};
    const std::int64_t queued = SDL_GetQueuedAudioSize(device_);
    return static_cast<int>((queued * 1000 + perSecond - 1) / perSecond);
}

void ChimePlayer::release()
{
    closeDevice();
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
}

bool ChimePlayer::open(int sampleRate, int channels)
{
    if (device_ != 0 && deviceRate_ == sampleRate && deviceChannels_ == channels)
        return true;
    closeDevice();
    if (sampleRate <= 0 || channels <= 0 || channels > 8)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = periodFrames(sampleRate);
    wanted.callback = nullptr; // samples are queued
    // SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0)
        return false;
    deviceRate_ = sampleRate;
    deviceChannels_ = channels;
    return true;
}

void ChimePlayer::closeDevice()
{
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
}

} // namespace kachirin::platform::chime
