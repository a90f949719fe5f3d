#include "sound.h"

#include "chime/chime_lookup.h"
#include "chime_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kachirin::sound {

namespace {

constexpr const char* kModuleName = "kachirin-chime.so";

QString existingFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

// The whole file, or nothing when it is not a regular file of a sensible size
// or cannot be read. Opened without blocking, so that a named pipe cannot
// hold up the caller.
std::vector<std::uint8_t> readChimeFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::optional<std::uintmax_t> regularSize;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0)
        regularSize = static_cast<std::uintmax_t>(status.st_size);
    std::vector<std::uint8_t> bytes =
        chime::readSmallFile(regularSize, [fd](std::uint8_t* into, std::size_t count) -> std::size_t {
            for (;;) {
                const ssize_t got = ::read(fd, into, count);
                if (got < 0 && errno == EINTR)
                    continue;
                return got > 0 ? static_cast<std::size_t>(got) : 0;
            }
        });
    ::close(fd);
    return bytes;
}

std::filesystem::path nameOf(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

} // namespace

Sound::Sound(QObject* parent) : Sound(QString(), parent) {}

Sound::Sound(QString modulePath, QObject* parent)
    : QObject(parent), modulePath_(std::move(modulePath)), cache_(readChimeFile)
{}

Sound::~Sound()
{
    if (module_ != nullptr)
        module_->release();
}

QString Sound::moduleFile()
{
    if (QCoreApplication::instance() == nullptr)
        return {};
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString& path :
         {programFolder.filePath(QLatin1String(kModuleName)),
          programFolder.filePath(QStringLiteral(KACHIRIN_CHIME_FROM_PROGRAM "/") + kModuleName)}) {
        if (QString found = existingFile(path); !found.isEmpty())
            return found;
    }
    return {};
}
chime::ChimeFolders Sound::folders()
{
    chime::ChimeFolders folders;
    folders.current = QFile::encodeName(QDir::currentPath()).toStdString();
    if (QCoreApplication::instance() != nullptr)
        folders.program = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.data.emplace_back(QFile::encodeName(folder).toStdString());
    return folders;
}

QString Sound::locate(const QString& fileName)
{
    const std::optional<chime::FileStamp> found = chime::findChime(folders(), nameOf(fileName));
    return found ? QFileInfo(QFile::decodeName(found->path.c_str())).absoluteFilePath() : QString();
}

chime::AudioClip Sound::clipFor(const QString& fileName)
{
    return *chime::ClipCache(readChimeFile).clipFor(chime::findChime(folders(), nameOf(fileName)));
}

void Sound::play(const QString& fileName)
{
    // Without the module the chime is not heard, but the expiry goes on as
    // ever; the next play looks for it again.
    if (!loadModule())
        return;
    // Read and decoded once, and again only once the file has changed: an
    // expiry's tick does not wait on the file after the first.
    hand(cache_.clipFor(chime::findChime(folders(), nameOf(fileName))));
}

void Sound::hand(const std::shared_ptr<const chime::AudioClip>& clip)
{
    // The file's sound, and the built-in chime should no device open for it.
    const std::shared_ptr<const chime::AudioClip> fallback = chime::builtInClip();
    const ChimeClip clips[] = {
        {clip->samples.data(), clip->samples.size(), clip->sampleRate, clip->channels},
        {fallback->samples.data(), fallback->samples.size(), fallback->sampleRate, fallback->channels}};
    module_->play(clips, clip == fallback ? 1 : 2);
}

bool Sound::holdsDevice() const
{
    return module_ != nullptr && module_->busy();
}

void Sound::setKeepsDevice(bool keeps)
{
    keepsDevice_ = keeps;
    if (module_ != nullptr)
        module_->setKeepsDevice(keeps);
}

bool Sound::loadModule()
{
    if (module_ != nullptr)
        return true;
    const QString path = modulePath_.isEmpty() ? moduleFile() : modulePath_;
    if (path.isEmpty())
        return false;
    auto library = std::make_unique<QLibrary>(path);
    const auto entry = reinterpret_cast<ChimeModuleEntry>(library->resolve(kChimeEntry));
    const ChimeModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr || module->abi != kChimeAbi)
        return false;
    library_ = std::move(library);
    module_ = module;
    module_->setKeepsDevice(keepsDevice_);
    return true;
}

} // namespace kachirin::sound
