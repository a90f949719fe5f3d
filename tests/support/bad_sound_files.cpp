/*
 * Builds sound files that cannot be played, from a constant table that pairs a name with a
 * function that makes the file at a given path. Recipes that need WAV data cut or patch the good
 * file's bytes passed in; the others ignore them. Callers get a span over the table, which has
 * static storage, so it stays valid for the whole run.
 */
#include "bad_sound_files.h"

#include "files.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <array>
#include <cstdint>
#include <sys/stat.h>

namespace kachirin::testing {

namespace {

bool huge(const QString& path, const QByteArray& good)
{
    // A well-formed header over 33 MiB of samples (sparse: quick to make,
    // costly to read), more than any chime.
    constexpr qint64 kData = 33 * 1024 * 1024;
    // In a plain 44-byte WAV header the data size sits at offset 40 and the RIFF size, which
    // leaves out the first 8 bytes, at offset 4. Here they become 34603008 and 34603044, little
    // endian.
    QByteArray header = good.left(44);
    qToLittleEndian(static_cast<std::uint32_t>(kData), header.data() + 40);
    qToLittleEndian(static_cast<std::uint32_t>(36 + kData), header.data() + 4);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() &&
           file.resize(header.size() + kData);
}

bool unsupportedEncoding(const QString& path, const QByteArray& good)
{
    QByteArray adpcm = good;
    adpcm[20] = 2; // format tag: Microsoft ADPCM
    return writeFile(path, adpcm);
}

constexpr std::array kFiles{
    BadSoundFile{"missing", [](const QString&, const QByteArray&) { return true; }},
    BadSoundFile{"empty", [](const QString& path, const QByteArray&) { return writeFile(path, {}); }},
    BadSoundFile{"header only",
                 [](const QString& path, const QByteArray& good) { return writeFile(path, good.left(44)); }},
    BadSoundFile{"truncated",
                 [](const QString& path, const QByteArray& good) {
                     // The header still states the full length, so the samples end 10 bytes early.
                     return writeFile(path, good.left(good.size() - 10));
                 }},
    BadSoundFile{"not a WAV",
                 [](const QString& path, const QByteArray&) {
                     return writeFile(path, QByteArrayLiteral("RIFF? no, just words\n"));
                 }},
    BadSoundFile{"unsupported encoding", unsupportedEncoding},
    BadSoundFile{"larger than any chime", huge},
    BadSoundFile{"a folder", [](const QString& path, const QByteArray&) { return QDir().mkpath(path); }},
    BadSoundFile{"a named pipe",
                 [](const QString& path, const QByteArray&) {
                     return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
                 }},
    BadSoundFile{"a dangling link",
                 [](const QString& path, const QByteArray&) {
                     // The link's target is not created here, so it points at nothing.
                     return QFile::link(path + QStringLiteral(".gone"), path);
                 }},
    BadSoundFile{"unreadable",
                 [](const QString& path, const QByteArray& good) {
                     // The bits go last: without them the file could not be opened for writing.
                     return writeFile(path, good) && QFile::setPermissions(path, {});
                 }},
};

} // namespace

std::span<const BadSoundFile> badSoundFiles()
{
    return kFiles;
}

} // namespace kachirin::testing
