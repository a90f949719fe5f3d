#pragma once

#include "wav_clip.h"

#include <QObject>
#include <QString>
#include <cstdint>

namespace kachirin::platform {

// The chime. Plays through SDL's audio, opened at the first play; a new play
// cuts off the one still playing.
class Sound : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Sound)

public:
    explicit Sound(QObject* parent = nullptr);
    ~Sound() override;

    // Returns at once. A file that cannot be played gives the built-in chime;
    // without any audio device nothing is heard.
    void play(const QString& fileName);

    // A bare name is looked for in the current folder, beside the program,
    // then in the data folders (the user's before the system's). A name with
    // a folder is taken as it stands. Empty when no such file exists.
    [[nodiscard]] static QString locate(const QString& fileName);

    // What play() plays for that name: the file's sound, or the built-in chime.
    [[nodiscard]] static AudioClip clipFor(const QString& fileName);

private:
    bool openDevice(const AudioClip& clip);

    bool initTried_ = false;
    bool initialised_ = false;
    std::uint32_t device_ = 0;
    int deviceRate_ = 0;
    int deviceChannels_ = 0;
};

} // namespace kachirin::platform
