/*
 * Pins the exact wording of the field names, button captions and remaining-time phrase, so a
 * changed text or field order shows up here.
 */
#include "countdown/rules.h"
#include "countdown/texts.h"

#include <gtest/gtest.h>

namespace kachirin::countdown {
namespace {

TEST(Texts, FieldNamesSayRowAndUnit)
{
    // Fields run preset by preset with three units each, so index 5 is the seconds of preset 2.
    const char* const expected[kFieldCount] = {"設定① 時間", "設定① 分", "設定① 秒",
                                               "設定② 時間", "設定② 分", "設定② 秒",
                                               "設定③ 時間", "設定③ 分", "設定③ 秒"};
    for (int field = 0; field < kFieldCount; ++field)
        EXPECT_EQ(fieldName(field), expected[field]) << field;
}

TEST(Texts, CaptionsWithoutTheirAccessKey)
{
    // The key is dropped both as a bare & before a letter and as a whole bracketed group; brackets
    // without an & stay.
    const struct {
        std::string_view caption;
        const char* word;
    } cases[] = {
        {kStartCaption, "START"},
        {kStopCaption, "STOP"},
        {kResetCaption, "RESET"},
        {kClearCaption, "CLEAR"},
        {kRepeatCaption, "REPEAT"},
        {"&OK", "OK"},
        {"(&S)", ""},
        {"A (B)", "A (B)"},
    };
    for (const auto& one : cases)
        EXPECT_EQ(withoutAccessKey(one.caption), one.word) << one.caption;
}

TEST(Texts, RemainingPhraseKeepsTheDisplaysTexts)
{
    EXPECT_EQ(remainingPhrase("0", "04", "59"), "残り 0時間 04分 59秒");
    EXPECT_EQ(remainingPhrase("999", "00", "00"), "残り 999時間 00分 00秒");
}

} // namespace
} // namespace kachirin::countdown
