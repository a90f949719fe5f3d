#pragma once

#include "panel.h"

#include <cstdint>
#include <string>

namespace kachirin::countdown {

// The words of the tray icon's tooltip. While counting they say which preset
// runs, the time left in whole minutes rounded up and the time of day it
// ends, so that they change once a minute (a tray host reads the whole item
// again at each change); stopped, the time left as the display shows it.
// Its words stand in texts.h.

// The local time of day at which the running preset ends, and on which day:
// 0 today, 1 tomorrow and so on.
struct TrayEnd {
    std::int64_t days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

struct TrayState {
    bool counting = false;
    int preset = 1; // 1..3
    std::int64_t secondsLeft = 0;
    TrayEnd ends; // read while counting
};

// Counting: "設定① 残り 5分 (12:34:56 終了予定)", "設定② 残り 1時間 5分 (明日 0:03:00
// 終了予定)", "設定③ 残り 1分未満 (…)". Stopped: "停止中 残り 0時間 04分 59秒".
[[nodiscard]] std::string trayWords(const TrayState& state);

// What the panel says of it: counting or not, the preset selected, the time
// left as the display shows it. `ends` is the front end's, from its clock.
[[nodiscard]] TrayState trayState(const Panel& panel);

} // namespace kachirin::countdown
