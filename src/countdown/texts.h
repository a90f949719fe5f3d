#pragma once

#include <string_view>

namespace kachirin::countdown {

inline constexpr std::string_view kApplicationTitle = "Kachirin Ver.1.02";
inline constexpr std::string_view kSetOneMessage = "「設定①」は必ず時間を設定して下さい。";
inline constexpr std::string_view kChimeFile = "Chime.wav";

} // namespace kachirin::countdown
