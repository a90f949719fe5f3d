// The entry of kachirin-chime.so: the table of chime_module.h over one
// ChimePlayer.
#include "sound/chime_module.h"

#include "chime_player.h"

namespace {

using kachirin::sound::ChimeClip;
using kachirin::sound::ChimeModule;
using kachirin::sound::module::ChimePlayer;

ChimePlayer& player()
{
    // Built at the first call through the table; its destructor joins the chime thread.
    static ChimePlayer instance;
    return instance;
}

void play(const ChimeClip* clips, std::size_t count)
{
    player().play(clips, count);
}

bool busy()
{
    return player().busy();
}

void setKeepsDevice(bool keeps)
{
    player().setKeepsDevice(keeps);
}

void release()
{
    player().release();
}

// Filled by position, so the order must follow the fields of ChimeModule.
constexpr ChimeModule kModule{kachirin::sound::kChimeAbi, &play, &busy, &setKeepsDevice, &release};

} // namespace

// The name must equal kChimeEntry, by which the loader resolves it, unmangled.
extern "C" __attribute__((visibility("default"))) const ChimeModule* kachirin_chime_module()
{
    return &kModule;
}
