/*
 * Drives one panel through a long random session and checks it after each event. step picks an
 * event by a dice roll and applies it, then check holds the panel against the invariants and the
 * title rule. The first fault ends the loop in run and becomes a report with the seed, the latest
 * events and the panel. The test then reads the counters to make sure the session met expiries,
 * refusals and stops often enough. step has to come before check, because it saves the title that
 * check compares with.
 */
#include "countdown/testing/invariants.h"
#include "countdown_fixture.h"

#include <cstdint>
#include <deque>
#include <random>
#include <sstream>
#include <string>

namespace kachirin::countdown::test {
namespace {

// The seed is fixed, so a failing session can be run again on the same build and the reported
// event number found in it.
constexpr std::uint32_t kSeed = 20261215;
constexpr int kEvents = 200000;

class Soak {
public:
    std::string failure; // empty while every invariant holds
    long starts = 0, refusals = 0, stops = 0, resets = 0, clears = 0, tickCount = 0, edits = 0;

    void run()
    {
        for (int i = 0; i < kEvents && failure.empty(); ++i) {
            const std::string event = step();
            history_.push_back(event);
            if (history_.size() > 12)
                history_.pop_front();
            // Runs after the event has gone into the history, so the event at fault is the last
            // one in the report.
            check(event);
            if (!failure.empty()) {
                std::ostringstream os;
                os << "seed " << kSeed << ", event " << i + 1 << " (" << event << "): " << failure
                   << "\nlast events:";
                for (const auto& e : history_)
                    os << "\n  " << e;
                os << "\npanel: " << testing::PrintToString(panel_);
                failure = os.str();
            }
        }
    }

    [[nodiscard]] std::string counts() const
    {
        std::ostringstream os;
        os << "seed " << kSeed << ": " << edits << " edits, " << starts << " starts (" << refusals
           << " refused), " << stops << " stops, " << resets << " resets, " << clears << " clears, "
           << tickCount << " ticks, " << effects_.count(Effect::TimeUpWindow) << " expiries, "
           << effects_.count(Effect::SetOneMessage) << " set-1 messages";
        return os.str();
    }

    [[nodiscard]] long expiries() const { return effects_.count(Effect::TimeUpWindow); }
    [[nodiscard]] long setOneMessages() const { return effects_.count(Effect::SetOneMessage); }

private:
    std::mt19937 rng_{kSeed};
    PanelRecord panel_;
    // Built from panel_, so it must stay declared after it: members are initialised in order of
    // declaration.
    RecordingEffects effects_{panel_};
    std::deque<std::string> history_;
    std::string titleBefore_;

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Mostly short times, so that expiries come often, and now and then
    // anything a field can hold while it is being typed in.
    std::string randomText(int field)
    {
        if (uniform(0, 3) != 0) {
            // A field number modulo 3 is its unit, 0 for hours, 1 for minutes, 2 for seconds:
            // field 7 is the minutes of preset 3.
            if (field % 3 == 0)
                return uniform(0, 30) == 0 ? "1" : "0";
            if (field % 3 == 1)
                return uniform(0, 5) == 0 ? std::to_string(uniform(1, 2)) : "0";
            return std::to_string(uniform(0, 6));
        }
        switch (uniform(0, 9)) {
        case 0:
            return "";
        case 1:
            return "-" + std::to_string(uniform(0, 100));
        case 2: {
            static const char* hex = "0123456789ABCDEFabcdef";
            std::string t = "$";
            for (int n = uniform(0, 9); n > 0; --n)
                t += hex[uniform(0, 21)];
            return t;
        }
        case 3: {
            static const char* junk[] = {"-",   "+",   "1.5",  "12 ", "- 5", "0x1F",
                                         "\t3", "abc", "１２", "+-1", "$-1"};
            return junk[uniform(0, 10)];
        }
        case 4:
            // Eleven digits do not fit the int that uniform returns, hence a 64-bit distribution
            // of its own.
            return std::to_string(std::uniform_int_distribution<std::int64_t>(0, 99999999999)(rng_));
        case 5:
            return std::string(static_cast<std::size_t>(uniform(1, 3)), ' ') + std::to_string(uniform(0, 9));
        case 6:
            return "-2147483648";
        case 7:
            return std::to_string(uniform(0, 120));
        default:
            return "  -" + std::to_string(uniform(1, 9));
        }
    }

    std::string step()
    {
        titleBefore_ = panel_.title;
        // One roll serves all the branches below, so their order sets the odds. With the timer on,
        // 12 events in 100 are edits, with it off 72, and each later limit applies only to the
        // rolls left over.
        const int roll = uniform(0, 99);
        // While stopped, the user mostly edits between commands.
        if (roll < 12 || (!panel_.timer && roll >= 40)) {
            const int field = uniform(0, kFieldCount - 1);
            const std::string text = randomText(field);
            panel_.setPresetText(field, text);
            ++edits;
            return "edit field " + std::to_string(field) + " to \"" + text + '"';
        }
        if (roll < 15) {
            const int preset = uniform(1, kPresetCount);
            panel_.setSelectorFlag(preset, true);
            return "select preset " + std::to_string(preset);
        }
        if (roll < 16) {
            panel_.setRepeat(!panel_.repeatBox);
            return panel_.repeatBox ? "REPEAT on" : "REPEAT off";
        }
        // Each command only while its button is shown, ticks only while the
        // timer is on.
        if (panel_.visible[static_cast<int>(Button::Reset)] && roll < 19) {
            reset(panel_);
            ++resets;
            return "RESET";
        }
        if (panel_.visible[static_cast<int>(Button::Clear)] && roll < 20) {
            clear(panel_);
            ++clears;
            return "CLEAR";
        }
        // No limit on the roll: while START is shown, whatever roll has come this far presses it.
        if (panel_.visible[static_cast<int>(Button::Start)]) {
            const long before = setOneMessages();
            start(panel_, effects_);
            ++starts;
            // A message raised inside start is a refusal; one raised by a tick adds to
            // setOneMessages alone.
            refusals += setOneMessages() - before;
            return "START";
        }
        // Under this limit only rolls 16 and 17 are left, and they get here only while RESET and
        // CLEAR are hidden, as those would have taken them above.
        if (panel_.visible[static_cast<int>(Button::Stop)] && roll < 18) {
            stop(panel_);
            ++stops;
            return "STOP";
        }
        if (panel_.timer) {
            tick(panel_, effects_);
            ++tickCount;
            return "tick";
        }
        return "nothing";
    }

    // Keeps the first fault; "" is none.
    void fail(const std::string& what)
    {
        if (failure.empty())
            failure = what;
    }

    void check(const std::string& event)
    {
        fail(checkInvariants(panel_, effects_));
        // The strings step returns are keys here too: reword "tick" or "CLEAR" there and the title
        // is judged by the rule for Other.
        const TitleEvent titleEvent = event == "tick"    ? TitleEvent::Tick
                                      : event == "CLEAR" ? TitleEvent::Clear
                                                         : TitleEvent::Other;
        fail(checkTitle(panel_, titleEvent, titleBefore_));
    }
};

TEST(Soak, InvariantsHoldThroughARandomSession)
{
    Soak soak;
    soak.run();
    SCOPED_TRACE(soak.counts());
    ASSERT_TRUE(soak.failure.empty()) << soak.failure;
    // The session must have reached the interesting roads at all.
    EXPECT_GT(soak.expiries(), 1000);
    EXPECT_GT(soak.refusals, 100);
    // Holds only if some message came from a tick as well, since start and tick are the two calls
    // handed effects_.
    EXPECT_GT(soak.setOneMessages(), soak.refusals);
    EXPECT_GT(soak.clears, 100);
    EXPECT_GT(soak.stops, 1000);
}

} // namespace
} // namespace kachirin::countdown::test
