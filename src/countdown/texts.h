#pragma once

#include "countdown/version.h"

#include <string_view>

namespace kachirin::countdown {

// kApplicationTitle comes with the version, from countdown/version.h.
inline constexpr std::string_view kSetOneMessage = "「設定①」は必ず時間を設定して下さい。";
inline constexpr std::string_view kChimeFile = "Chime.wav";

} // namespace kachirin::countdown
