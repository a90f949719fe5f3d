#include "chime_player.h"

#include "base/wide.h"
#include "chime/chime_lookup.h"
#include "chime/wav_clip.h"

#include <windows.h>

#include <mmsystem.h>
#include <system_error>

namespace kachirin::win32 {

namespace {

BOOL playSound(LPCWSTR sound, DWORD flags)
{
#ifdef KACHIRIN_LEAVE_OUT_CHIME
    return sound == nullptr && flags == 0;
#else
    return PlaySoundW(sound, nullptr, flags);
#endif
}

std::filesystem::path programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

std::filesystem::path userDataFolder()
{
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (length == 0)
        return {};
    std::wstring value(length, L'\0');
    value.resize(GetEnvironmentVariableW(L"APPDATA", value.data(), length));
    return value;
}

// The whole file, or nothing when it is no file on disk of a sensible size or
// cannot be read.
std::vector<std::uint8_t> readChimeFile(const std::filesystem::path& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::optional<std::uintmax_t> regularSize;
    LARGE_INTEGER size{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart >= 0)
        regularSize = static_cast<std::uintmax_t>(size.QuadPart);
    std::vector<std::uint8_t> bytes =
        chime::readSmallFile(regularSize, [file](std::uint8_t* into, std::size_t count) -> std::size_t {
            DWORD got = 0;
            return ReadFile(file, into, static_cast<DWORD>(count), &got, nullptr) ? got : 0;
        });
    CloseHandle(file);
    return bytes;
}

} // namespace

ChimePlayer::ChimePlayer()
    : worker_(std::make_unique<chime::ChimeWorker>(
          readChimeFile, [this](const std::shared_ptr<const chime::AudioClip>& clip) { sound(clip); }))
{}

ChimePlayer::~ChimePlayer()
{
    // No hand-over after this, so the bytes stay until the sound is stopped.
    worker_.reset();
    if (!playing_.empty())
        playSound(nullptr, 0);
}

chime::ChimeFolders ChimePlayer::folders()
{
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        current.clear();
    // Windows names are matched without regard to case: %APPDATA%\kachirin is %APPDATA%\Kachirin.
    return {current, programFolder(), {userDataFolder()}};
}

void ChimePlayer::play(const std::string& fileName)
{
    worker_->request([name = widen(fileName)] { return chime::findChime(folders(), name); });
}

void ChimePlayer::waitIdle()
{
    worker_->waitIdle();
}

void ChimePlayer::sound(const std::shared_ptr<const chime::AudioClip>& clip)
{
    if (clip != converted_) {
        std::vector<std::uint8_t> next = chime::encodeWav(*clip);
        // The sound routine reads the memory while it plays: the one playing
        // is stopped before its bytes go.
        if (!playing_.empty())
            playSound(nullptr, 0);
        playing_ = std::move(next);
        converted_ = clip;
    }
    playSound(reinterpret_cast<LPCWSTR>(playing_.data()), SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

} // namespace kachirin::win32
