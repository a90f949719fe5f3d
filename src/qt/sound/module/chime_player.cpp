#include "chime_player.h"

#include "countdown/texts.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>

namespace kachirin::sound::module {

namespace {

// The device period: short enough that the chime starts well within a tenth
// of a second of the time-up, long enough not to run dry on a busy machine.
constexpr int kPeriodMs = 20;
// Once every sample has gone to the device, the device's own period and the
// sound server's buffer still have to play out before the device is closed.
constexpr int kPlayOutMs = 250;
// SDL takes C strings; the words are literals, so they end in a null.
const char* const kApplicationName = kachirin::countdown::kProgramName.data();
const char* const kStreamName = kachirin::countdown::kChimeStream.data();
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

void ChimePlayer::play(const ChimeClip* clips, std::size_t count)
{
    std::vector<Clip> copies;
    for (std::size_t i = 0; i < count; ++i)
        copies.push_back(
            {{clips[i].samples, clips[i].samples + clips[i].count}, clips[i].sampleRate, clips[i].channels});
    std::lock_guard lock(mutex_);
    if (!running_) {
        // Set here, on the program's thread, before any of SDL's threads.
        static const bool named = (nameTheIcon(), true);
        (void)named;
        if (thread_.joinable())
            thread_.join(); // it has ended, or is just ending
        running_ = true;
        thread_ = std::thread(&ChimePlayer::run, this);
    }
    pending_ = std::move(copies);
    wake_.notify_all();
}

bool ChimePlayer::busy() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

void ChimePlayer::setKeepsDevice(bool keeps)
{
    std::lock_guard lock(mutex_);
    keepsDevice_ = keeps;
    wake_.notify_all();
}

void ChimePlayer::release()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    pending_.clear();
}

void ChimePlayer::run()
{
    pthread_setname_np(pthread_self(), "kachirin-chime");
    std::unique_lock lock(mutex_);
    for (;;) {
        serve(lock);
        lock.unlock();
        letGo();
        lock.lock();
        // A play that came while letting go starts afresh.
        if (pending_.empty() || stopping_) {
            running_ = false;
            break;
        }
    }
    lock.unlock();
    // SDL keeps an error text per thread, freed by itself only for threads
    // it started.
    SDL_TLSCleanup();
}

// Plays what is asked until the last chime has played out; holds the lock
// except while talking to SDL.
void ChimePlayer::serve(std::unique_lock<std::mutex>& lock)
{
    const auto woken = [this] { return stopping_ || !pending_.empty(); };
    for (;;) {
        if (stopping_)
            return;
        if (!pending_.empty()) {
            const std::vector<Clip> clips = std::move(pending_);
            pending_.clear();
            lock.unlock();
            const bool playing = start(clips);
            lock.lock();
            if (!playing)
                return;
            continue;
        }
        if (keepsDevice_) {
            wake_.wait(lock, [&] { return woken() || !keepsDevice_; });
            continue;
        }
        if (const int queued = queuedMs(); queued > 0) {
            wake_.wait_for(lock, std::chrono::milliseconds(queued + 10), woken);
            continue;
        }
        if (!wake_.wait_for(lock, std::chrono::milliseconds(kPlayOutMs), woken))
            return;
    }
}

bool ChimePlayer::start(const std::vector<Clip>& clips)
{
    // A device lost while the last chime played (the server went away, say)
    // is not used again: the audio system is started afresh.
    if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
        letGo();
    if (!started_) {
        // Without this SDL installs its own SIGINT/SIGTERM handlers, and the
        // program would no longer end on SIGTERM.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_APP_NAME, kApplicationName);
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, kApplicationName);
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kStreamName);
        // SDL's own messages would go to standard error; the chime logs nothing.
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!started_)
            return false;
    }
    for (const Clip& clip : clips) {
        const std::size_t bytes = clip.samples.size() * sizeof(std::int16_t);
        if (bytes > SDL_MAX_UINT32 || !open(clip.sampleRate, clip.channels))
            continue;
        // From the start, in place of what still plays.
        SDL_ClearQueuedAudio(device_);
        if (SDL_QueueAudio(device_, clip.samples.data(), static_cast<Uint32>(bytes)) != 0)
            continue;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }
    return false;
}

bool ChimePlayer::open(int sampleRate, int channels)
{
    if (device_ != 0 && deviceRate_ == sampleRate && deviceChannels_ == channels)
        return true;
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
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

// Milliseconds of samples not yet handed to the device; 0 when there is
// nothing left to wait for (none queued, no device, or a lost one).
int ChimePlayer::queuedMs() const
{
    if (device_ == 0 || SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
        return 0;
    const std::int64_t perSecond =
        std::int64_t{deviceRate_} * deviceChannels_ * std::int64_t{sizeof(std::int16_t)};
    const std::int64_t queued = SDL_GetQueuedAudioSize(device_);
    return static_cast<int>((queued * 1000 + perSecond - 1) / perSecond);
}

void ChimePlayer::letGo()
{
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
}

} // namespace kachirin::sound::module
