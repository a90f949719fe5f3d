#pragma once

#include "countdown/version.h"

#include <array>
#include <string>
#include <string_view>

namespace kachirin::countdown {

// Every word the program shows or says, in UTF-8, so that each front end
// shows the same. kApplicationTitle comes with the version, from
// countdown/version.h.

// The program's name where it stands alone: the notice's title, the tray
// item's title, the application a sound mixer shows the chime under.
inline constexpr std::string_view kProgramName = "Kachirin";

// The main window. Captions carry their access key after the word.
inline constexpr std::array<std::string_view, 3> kPresetNames = {"設定①", "設定②", "設定③"};
inline constexpr std::array<std::string_view, 3> kPresetMarks = {"①", "②", "③"};
inline constexpr std::array<std::string_view, 3> kUnitNames = {"時間", "分", "秒"}; // hours, minutes, seconds
inline constexpr std::string_view kPresetBoxName = "設定①～③";
inline constexpr std::string_view kRemaining = "残り";
inline constexpr std::string_view kStartCaption = "START (&S)";
inline constexpr std::string_view kStopCaption = "STOP (&S)";
inline constexpr std::string_view kResetCaption = "RESET (&R)";
inline constexpr std::string_view kClearCaption = "CLEAR (&C)";
inline constexpr std::string_view kRepeatCaption = "REPEAT (&P)";
// Between the remaining time with its mark and the application title in the title line.
inline constexpr std::string_view kTitleLineJoin = " by ";

// The boxes: the set-1 message, and the failure box for a failure without a message.
inline constexpr std::string_view kErrorTitle = "ｴﾗｰ";
inline constexpr std::string_view kSetOneMessage = "「設定①」は必ず時間を設定して下さい。";
inline constexpr std::string_view kUnknownFailure = "不明なエラーです";
// The failure when the system has no timer left to give.
inline constexpr std::string_view kNoTimer = "ﾀｲﾏｰを取得できません";
inline constexpr std::string_view kOk = "OK";

// The time-up notice.
inline constexpr std::string_view kTimeUp = "時間になりました。";

// The tray icon's menu.
inline constexpr std::string_view kShowWindow = "表示";
inline constexpr std::string_view kQuit = "終了";

// The tray icon's tooltip (tray_words.h puts them together).
inline constexpr std::string_view kTrayLeft = "残り ";
inline constexpr std::string_view kTrayLastMinute = "1分未満";
inline constexpr std::string_view kTrayTomorrow = "明日 ";
inline constexpr std::string_view kTrayDaysLater = "日後 ";
inline constexpr std::string_view kTrayEnds = " 終了予定";
inline constexpr std::string_view kTrayStopped = "停止中 ";

// The chime: the file looked for, and the stream's name in a sound mixer.
inline constexpr std::string_view kChimeFile = "Chime.wav";
inline constexpr std::string_view kChimeStream = "Chime";

// A caption as a screen reader says it, without its access key: "START"
// for "START (&S)" (the key itself is told as the control's shortcut).
[[nodiscard]] std::string withoutAccessKey(std::string_view caption);

// A preset field's spoken name, its row and unit: "設定① 時間" for field 0.
[[nodiscard]] std::string fieldName(int field);

// The remaining time as one spoken phrase, "残り 0時間 04分 59秒", from the
// display's three texts.
[[nodiscard]] std::string remainingPhrase(std::string_view hours, std::string_view minutes,
                                          std::string_view seconds);

} // namespace kachirin::countdown
