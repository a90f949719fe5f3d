// Arbitrary field texts and commands on a plain panel: every display text
// must read back as the whole number of 0 or more it was written from, in its
// form, and the panel must stay in one of its two states.
#include "countdown/operations.h"
#include "countdown/rules.h"
#include "countdown/testing/invariants.h"
#include "countdown/testing/panel_record.h"
#include "countdown/testing/recording_effects.h"
#include "countdown/texts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>

namespace {

using kachirin::countdown::Button;
using kachirin::countdown::test::PanelRecord;
using kachirin::countdown::test::RecordingEffects;
using kachirin::countdown::test::TitleEvent;

// Aborting is what makes the fuzzer record the input as a crash; the panel is printed first.
[[noreturn]] void fail(const PanelRecord& panel, const std::string& what)
{
    std::cerr << what << "\n  panel: ";
    PrintTo(panel, &std::cerr);
    std::cerr << std::endl;
    std::abort();
}

// The invariants after every event; the display read back as seconds.
std::int64_t checkPanel(const PanelRecord& panel, const RecordingEffects& effects)
{
    if (const std::string fault = checkInvariants(panel, effects); !fault.empty())
        fail(panel, fault);
    const kachirin::countdown::Time time = kachirin::countdown::readDisplay(panel);
    // Widened to 64 bits before multiplying, since a large hour count times 3600 can pass the
    // 32-bit range. 1:02:03 gives 3600 + 120 + 3 = 3723.
    return std::int64_t{time.hours} * 3600 + std::int64_t{time.minutes} * 60 + time.seconds;
}

void requireTitle(const PanelRecord& panel, TitleEvent event, const std::string& before)
{
    if (const std::string fault = kachirin::countdown::test::checkTitle(panel, event, before); !fault.empty())
        fail(panel, fault);
}

// An empty string fails, so a lone "$", "+" or "-" is not a number.
bool allOf(std::string_view s, std::string_view set)
{
    return !s.empty() && s.find_first_not_of(set) == std::string_view::npos;
}

// The reading rule written a second way, to compare against.
std::int32_t expectedRead(std::string_view text, std::int32_t minValue)
{
    // Only leading spaces are skipped. A trailing one, as in "5 ", later fails the digit test and
    // gives minValue.
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return minValue;
    text.remove_prefix(start);
    if (text.front() == '$') {
        std::string_view hex = text.substr(1);
        if (!allOf(hex, "0123456789abcdefABCDEF"))
            return minValue;
        // Leading zeros do not count towards the 8 digits: "$000000001" is 1. With zeros alone
        // find_first_not_of gives npos, and min turns that into removing them all.
        hex.remove_prefix(std::min(hex.find_first_not_of('0'), hex.size()));
        std::uint32_t value = 0;
        // "$0" is empty by now, which from_chars rejects, so it is told apart here and reads as 0;
        // more than 8 digits give minValue.
        if (hex.size() > 8 ||
            std::from_chars(hex.data(), hex.data() + hex.size(), value, 16).ec != std::errc{})
            return hex.empty() ? 0 : minValue;
        // The 32 bits are taken as signed: "$FFFFFFFF" reads as -1.
        return static_cast<std::int32_t>(value);
    }
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!allOf(text, "0123456789"))
        return minValue;
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
    if (text.empty())
        return 0;
    // Eleven significant digits are beyond 32 bits anyway, and ten at most keep the value within
    // 64 bits for from_chars.
    if (text.size() > 10)
        return minValue;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (negative)
        value = -value;
    // Tested after the sign is applied, so "-2147483648" is accepted while "2147483648" gives
    // minValue.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return minValue;
    return static_cast<std::int32_t>(value);
}

// The input read front to back, one byte a choice; past its end every byte is 0.
// Simple enough that the seed corpus can be written by hand.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    [[nodiscard]] bool more() const { return pos_ < size_; }
    std::uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string text(std::size_t length)
    {
        // Cut to what is left, so a length byte near the end of the input yields a shorter text.
        length = std::min(length, size_ - pos_);
        std::string s(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

} // namespace

// Panel and effects are built anew for each input, so a failure depends on its bytes alone. Each
// round takes one byte for the event, then whatever bytes that event needs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    PanelRecord panel;
    RecordingEffects effects(panel);
    // The seconds shown before the next event; the tick case compares against them.
    std::int64_t total = checkPanel(panel, effects);

    while (input.more()) {
        const std::string titleBefore = panel.title;
        bool cleared = false;
        switch (input.next() % 8) {
        case 0: {
            const int field = input.next() % kachirin::countdown::kFieldCount;
            const std::size_t length = input.next() % 25;
            panel.fields[static_cast<std::size_t>(field)] = input.text(length);
            const std::string& text = panel.fields[static_cast<std::size_t>(field)];
            // The byte is taken as signed, so the minimum runs from -128 to 127: byte 200 gives
            // -56.
            const auto minValue = static_cast<std::int32_t>(static_cast<std::int8_t>(input.next()));
            if (kachirin::countdown::readValue(text) != expectedRead(text, 0) ||
                kachirin::countdown::readValue(text, minValue) != expectedRead(text, minValue))
                fail(panel, "reading rule disagrees");
            break;
        }
        case 1:
            kachirin::countdown::selectPreset(panel, input.next() % 3 + 1);
            break;
        case 2:
            panel.repeatBox = !panel.repeatBox;
            break;
        case 3:
            // The operations behind buttons are called only while their button is visible, as a
            // user could press no other.
            if (panel.buttonVisible(Button::Start))
                kachirin::countdown::start(panel, effects);
            break;
        case 4:
            if (panel.buttonVisible(Button::Stop))
                kachirin::countdown::stop(panel);
            break;
        case 5:
            if (panel.buttonVisible(Button::Reset))
                kachirin::countdown::reset(panel);
            break;
        case 6:
            if (panel.buttonVisible(Button::Clear)) {
                kachirin::countdown::clear(panel);
                cleared = true;
            }
            break;
        default: {
            // From 1 to 256 ticks for one byte, cut short as soon as the timer is off.
            const int ticks = input.next() + 1;
            for (int i = 0; i < ticks && panel.timer; ++i) {
                const long timeUpsBefore = effects.count(kachirin::countdown::test::Effect::TimeUpWindow);
                const std::string titleBeforeTick = panel.title;
                kachirin::countdown::tick(panel, effects);
                const bool expiry =
                    effects.count(kachirin::countdown::test::Effect::TimeUpWindow) != timeUpsBefore;
                // Expiry must come on the tick taken at one second left, and on no other.
                if (expiry != (total == 1))
                    fail(panel, "expiry not on the tick from 0:00:01");
                const std::int64_t now = checkPanel(panel, effects);
                // An expiry is exempt, as the display need not then be one second lower; its new
                // reading becomes the total.
                if (!expiry && now != total - 1)
                    fail(panel, "tick did not take off exactly one second");
                requireTitle(panel, TitleEvent::Tick, titleBeforeTick);
                total = now;
            }
            // Each tick has been checked against its own earlier title, so the common check below
            // is skipped.
            continue;
        }
        }
        // Read again, since these events may change the display by any amount.
        total = checkPanel(panel, effects);
        requireTitle(panel, cleared ? TitleEvent::Clear : TitleEvent::Other, titleBefore);
    }
    return 0;
}
