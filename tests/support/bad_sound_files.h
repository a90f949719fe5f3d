#pragma once

#include <QByteArray>
#include <QString>
#include <span>

namespace kachirin::testing {

// A sound file the program cannot play, and how to make it.
struct BadSoundFile {
    const char* name;
    // Puts it at path, made from a good WAV file's bytes; false where that
    // could not be done.
    bool (*make)(const QString& path, const QByteArray& goodWav);
};

// Every kind of sound file that must give the built-in chime: missing,
// empty, cut short, not a WAV, of an encoding not played, too large, a
// folder, a named pipe, a dangling link and an unreadable file (which, as
// root, counts only inside a FileAccess).
[[nodiscard]] std::span<const BadSoundFile> badSoundFiles();

} // namespace kachirin::testing
