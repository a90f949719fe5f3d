#include "sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <SDL.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kachirin::platform {

namespace {

// Larger files are not read: no chime is that long.
constexpr off_t kMaxFileBytes = 32 * 1024 * 1024;
constexpr const char* kDataFolder = "kachirin";
// The device period: short enough that the chime starts well within a tenth
// of a second of the time-up, long enough not to run dry on a busy machine.
constexpr int kPeriodMs = 20;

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

QString existingFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

// The whole file, or nothing when it is not a regular file of a sensible size
// or cannot be read. Opened without blocking, so that a named pipe cannot
// hold up the caller.
std::vector<std::uint8_t> readSmallFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::vector<std::uint8_t> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        status.st_size <= kMaxFileBytes) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return bytes;
}

} // namespace

Sound::Sound(QObject* parent) : QObject(parent) {}

Sound::~Sound()
{
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (initialised_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

QString Sound::locate(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};
    if (fileName.contains(QLatin1Char('/')))
        return existingFile(fileName);
    const QString programFolder =
        QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath() : QString();
    for (const QString& folder : {QDir::currentPath(), programFolder}) {
        if (folder.isEmpty())
            continue;
        if (QString found = existingFile(QDir(folder).filePath(fileName)); !found.isEmpty())
            return found;
    }
    // The data folders of the program, the user's own first.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QLatin1String(kDataFolder) + QLatin1Char('/') + fileName);
}

AudioClip Sound::clipFor(const QString& fileName)
{
    const QString path = locate(fileName);
    if (!path.isEmpty()) {
        const std::vector<std::uint8_t> bytes = readSmallFile(path);
        if (std::optional<AudioClip> clip = decodeWav(bytes))
            return std::move(*clip);
    }
    return defaultChime();
}

void Sound::play(const QString& fileName)
{
    if (!initTried_) {
        initTried_ = true;
        // Without this SDL installs its own SIGINT/SIGTERM handlers, and the
        // program would no longer end on SIGTERM.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // SDL's own messages would go to standard error; the chime logs nothing.
        SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!initialised_)
        return;
    AudioClip clip = clipFor(fileName);
    if (!openDevice(clip)) {
        clip = defaultChime();
        if (!openDevice(clip))
            return;
    }
    SDL_ClearQueuedAudio(device_);
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * sizeof(std::int16_t));
    SDL_QueueAudio(device_, clip.samples.data(), bytes);
    SDL_PauseAudioDevice(device_, 0);
}

bool Sound::openDevice(const AudioClip& clip)
{
    if (device_ != 0 && deviceRate_ == clip.sampleRate && deviceChannels_ == clip.channels)
        return true;
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = clip.sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(clip.channels);
    wanted.samples = periodFrames(clip.sampleRate);
    wanted.callback = nullptr; // samples are queued
    // SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0)
        return false;
    deviceRate_ = clip.sampleRate;
    deviceChannels_ = clip.channels;
    return true;
}

} // namespace kachirin::platform
