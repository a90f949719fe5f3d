// The entry of kachirin-chime.so: the table of chime_module.h over one
// ChimePlayer, used from the program's user-interface thread only.
#include "platform/chime_module.h"

#include "chime_player.h"

namespace {

using kachirin::platform::ChimeModule;
using kachirin::platform::chime::ChimePlayer;

ChimePlayer& player()
{
    static ChimePlayer instance;
    return instance;
}

bool play(const std::int16_t* samples, std::size_t count, int sampleRate, int channels)
{
    return player().play(samples, count, sampleRate, channels);
}

int queuedMs()
{
    return player().queuedMs();
}

void release()
{
    player().release();
}

constexpr ChimeModule kModule{kachirin::platform::kChimeAbi, &play, &queuedMs, &release};

} // namespace

extern "C" __attribute__((visibility("default"))) const ChimeModule* kachirin_chime_module()
{
    return &kModule;
}
