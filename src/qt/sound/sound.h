#pragma once

#include "chime/audio_clip.h"
#include "chime/chime_candidates.h"
#include "chime/clip_cache.h"

#include <QObject>
#include <QString>
#include <memory>

class QLibrary;

namespace kachirin::sound {

struct ChimeModule;

// The chime. Plays through the chime module (kachirin-chime.so, over SDL's
// audio), loaded at the first play, so that nothing of the sound system is
// loaded before. The device is opened for each chime, on the module's own
// thread, and let go once it has played out; a new play starts the chime
// again from the beginning. Whatever fails (the module, the audio system,
// the device) is tried again at the next play. The file is read and decoded
// once, and again only once it has changed.
class Sound : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Sound)

public:
    // The module is looked for beside the program (the build tree), then
    // where it is installed (lib/<multiarch>/kachirin under the prefix,
    // found from the program's folder).
    explicit Sound(QObject* parent = nullptr);
    // The module at that path, for tests and measurement.
    Sound(QString modulePath, QObject* parent);
    ~Sound() override;

    // Returns at once. A file that cannot be played gives the built-in chime;
    // without any audio device nothing is heard.
    void play(const QString& fileName);

    // True from a play until its chime has played out.
    [[nodiscard]] bool holdsDevice() const;

    // Keeps the device open after a chime, as a measure of what opening it
    // per chime costs. Off by default.
    void setKeepsDevice(bool keeps);

    // A bare name is looked for in the current folder, beside the program,
    // then in the data folders (the user's before the system's). A name with
    // a folder is taken as it stands. Empty when no such file exists.
    [[nodiscard]] static QString locate(const QString& fileName);
    // The folders a bare name is looked for in.
    [[nodiscard]] static chime::ChimeFolders folders();

    // What play() plays for that name: the file's sound, or the built-in chime.
    [[nodiscard]] static chime::AudioClip clipFor(const QString& fileName);

    // Where the program looks for the chime module; empty when it is in
    // neither place.
    [[nodiscard]] static QString moduleFile();

private:
    bool loadModule();
    // On this object's thread: the module is driven from there alone.
    void hand(const std::shared_ptr<const chime::AudioClip>& clip);

    QString modulePath_;
    std::unique_ptr<QLibrary> library_;
    const ChimeModule* module_ = nullptr;
    bool keepsDevice_ = false;
    chime::ClipCache cache_;
};

} // namespace kachirin::sound
