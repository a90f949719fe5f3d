/*
 * Carries out the four buttons and the one-second tick on the timer panel. No state is kept here
 * between calls: each operation reads the time, presets and selector from the panel and writes its
 * outcome back. Starting fills a zero display and switches the timer on; each tick then takes a
 * second off the display or hands over to the next preset.
 */
#include "operations.h"

#include "rules.h"
#include "texts.h"

namespace kachirin::countdown {

namespace {

// A preset flagged empty moves the selector on to the next one; each block
// sees the selector as the block before it left it.
void cascadeBlock(Panel& panel, const PresetSnapshot& presets, int preset, int next)
{
    if (!panel.selectorFlag(preset))
        return;
    if (presets.preset(preset).empty()) {
        clearSelectorFlag(panel, preset);
        selectPreset(panel, next);
    }
    // Written even when the preset is empty; the zero shown then is replaced by the next block, or
    // by preset 1 in start().
    writeDisplay(panel, presets.preset(preset));
}

// The stopped state with the selector back at preset 1, where both ways a
// tick can end the countdown leave it.
void stopAtPresetOne(Panel& panel)
{
    switchToStopped(panel);
    // Cleared one by one because selectPreset() returns early, leaving the others alone, when
    // preset 1 is already set.
    clearSelectorFlag(panel, 2);
    clearSelectorFlag(panel, 3);
    selectPreset(panel, 1);
}

void writeTitle(Panel& panel)
{
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        if (panel.selectorFlag(preset))
            panel.setApplicationTitle(titleLine(panel, preset));
    }
}

} // namespace

void start(Panel& panel, Effects& effects)
{
    const PresetSnapshot presets(panel);
    // A display that is not at zero is left as it is, so START resumes after STOP.
    if (displayAtZero(panel)) {
        cascadeBlock(panel, presets, 2, 3);
        cascadeBlock(panel, presets, 3, 1);
        if (panel.selectorFlag(1))
            writeDisplay(panel, presets.preset(1));
    }
    if (presets.preset(1).empty()) {
        effects.showSetOneMessage();
        return;
    }
    switchToRunning(panel);
}

void stop(Panel& panel)
{
    switchToStopped(panel);
}

void tick(Panel& panel, Effects& effects)
{
    Time time = readDisplay(panel);
    // Taken before any window is shown, so edits made meanwhile do not affect this tick.
    const PresetSnapshot presets(panel);

    if (presets.preset(1).empty()) {
        panel.setTimerOn(false);
        effects.showSetOneMessage();
        stopAtPresetOne(panel);
    }

    time.seconds -= 1;
    if (time.empty()) {
        effects.showTimeUpWindow();
        effects.playSound(std::string(kChimeFile));
        // Each step tests the time again, so empty presets are passed over within one tick. If
        // preset 1 ends, 2 is empty and 3 holds 10 seconds, the first step selects 2, the second
        // selects 3, and the 10 seconds stop the chain.
        if (panel.selectorFlag(1) && time.empty()) {
            time = presets.preset(2);
            clearSelectorFlag(panel, 1);
            selectPreset(panel, 2);
        }
        if (panel.selectorFlag(2) && time.empty()) {
            time = presets.preset(3);
            clearSelectorFlag(panel, 2);
            selectPreset(panel, 3);
        }
        if (panel.selectorFlag(3) && panel.repeat() && time.empty()) {
            time = presets.preset(1);
            clearSelectorFlag(panel, 3);
            selectPreset(panel, 1);
        }
        if (panel.selectorFlag(3) && !panel.repeat() && time.empty())
            stopAtPresetOne(panel);
    } else if (time.seconds < 0) {
        // Borrows from the next larger unit: 0:05:00 becomes 0:04:59 and 1:00:00 becomes 0:59:59.
        if (time.minutes != 0) {
            time.minutes -= 1;
        } else {
            time.hours -= 1;
            time.minutes = 59;
        }
        time.seconds = 59;
    }

    // Must come before the title, which is put together from the display's texts.
    writeDisplay(panel, time);
    writeTitle(panel);
}

void reset(Panel& panel)
{
    const PresetSnapshot presets(panel);
    for (int preset = 1; preset <= kPresetCount; ++preset) {
        if (panel.selectorFlag(preset))
            writeDisplay(panel, presets.preset(preset));
    }
}

void clear(Panel& panel)
{
    for (int field = 0; field < kFieldCount; ++field)
        setFieldValue(panel, field, 0);
    clearSelectorFlag(panel, 2);
    clearSelectorFlag(panel, 3);
    selectPreset(panel, 1);
    panel.setRepeat(false);
    panel.setDisplayText(DisplayItem::Hours, "0");
    panel.setDisplayText(DisplayItem::Minutes, "00");
    panel.setDisplayText(DisplayItem::Seconds, "00");
    panel.setApplicationTitle(std::string(kApplicationTitle));
}

} // namespace kachirin::countdown
