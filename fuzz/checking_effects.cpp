#include "checking_effects.h"

#include "countdown/texts.h"

#include <cstdio>
#include <cstdlib>

namespace kachirin::fuzz {

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "effect out of place: %s\n", what);
    std::abort();
}

} // namespace

void CheckingEffects::showSetOneMessage()
{
    // A modal box while the timer runs would let ticks run inside it.
    if (panel_.timerOn())
        fail("set-1 message shown with the timer on");
}

void CheckingEffects::showTimeUpWindow()
{
    ++timeUps_;
}

void CheckingEffects::playSound(const std::string& fileName)
{
    if (fileName != countdown::kChimeFile)
        fail("sound other than the chime");
    if (sounds_ != timeUps_ - 1)
        fail("sound without its own time-up window");
    ++sounds_;
}

} // namespace kachirin::fuzz
