/*
 * Checks the tables that describe the controls of the main window and the notice: nesting, spoken
 * names, tab order, and the link from panel items to controls. The tests of nesting, names and tab
 * order walk both tables through windows(); the others look at the main window's table or at the
 * field tags alone. One test compares the table with a text file, so a change to the tab order has
 * to be made in both places.
 */
#include "countdown/rules.h"
#include "countdown/texts.h"
#include "window/controls.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kachirin::window {
namespace {

struct Window {
    const char* what;
    // A reference, not a copy: the list in windows() lasts until the program ends, so the tables
    // it refers to must last as long.
    const std::vector<Control>& controls;
};

const std::vector<Window>& windows()
{
    static const std::vector<Window> all{{"main window", mainWindowControls()}, {"notice", noticeControls()}};
    return all;
}

// Each control has a name of its own and stands inside its parent, which comes before it.
TEST(Controls, EachStandsInsideItsParent)
{
    for (const Window& window : windows()) {
        ASSERT_FALSE(window.controls.empty()) << window.what;
        EXPECT_EQ(window.controls.front().kind, Kind::Window) << window.what;
        // Holds the names met so far, which serves two checks: a failed insert is a duplicate
        // name, and a parent not yet in it stands too late in the table.
        std::set<std::string_view> seen;
        for (const Control& control : window.controls) {
            EXPECT_TRUE(seen.insert(control.name).second) << window.what << ": " << control.name << " twice";
            // A window has no parent to stand in, so the checks below do not apply to it.
            if (control.kind == Kind::Window)
                continue;
            ASSERT_TRUE(seen.contains(control.parent))
                << control.name << " before its parent " << control.parent;
            // Only the parent's width and height are used, not its left and top, because a
            // control's position counts from its parent's corner. A control may touch the parent's
            // right or bottom edge.
            const Rect parent = controlNamed(window.controls, control.parent).rect;
            const Rect& rect = control.rect;
            EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.left + rect.width <= parent.width &&
                        rect.top + rect.height <= parent.height)
                << window.what << ": " << control.name;
            // A size of 0 by 0 marks a control that takes its size from its text. The comparison
            // works both ways: a unit label with a fixed size fails, and so does any other kind
            // without one.
            const bool sizedToText = rect.width == 0 && rect.height == 0;
            EXPECT_EQ(sizedToText, control.kind == Kind::UnitLabel) << control.name;
        }
    }
    // An unknown name throws instead of yielding some default control, so a misspelt name cannot
    // go unnoticed.
    EXPECT_THROW(static_cast<void>(controlNamed(mainWindowControls(), "Button5")), std::out_of_range);
}

// What a screen reader is told: the caption without its access key, a
// field its row and unit, the preset box its own words; the display is
// named as it changes.
TEST(Controls, ScreenReadersHearTheSharedWords)
{
    for (const Window& window : windows()) {
        for (const Control& control : window.controls) {
            // The caption is the rule for every kind not singled out below; panels and displays
            // must have an empty name in the table.
            std::string expected = countdown::withoutAccessKey(control.caption);
            if (control.kind == Kind::PresetField)
                expected = countdown::fieldName(control.field);
            else if (control.kind == Kind::GroupBox)
                expected = countdown::kPresetBoxName;
            else if (control.kind == Kind::Panel || control.kind == Kind::Display)
                expected.clear();
            EXPECT_EQ(control.accessibleName, expected) << window.what << ": " << control.name;
        }
    }
    // Counts the preset fields in table order, so they must be numbered 0, 1, 2 and so on as they
    // come; the total after the loop catches fields missing at the end.
    int fields = 0;
    for (const Control& control : mainWindowControls()) {
        if (control.kind == Kind::PresetField) {
            EXPECT_EQ(control.field, fields++) << control.name;
        }
    }
    EXPECT_EQ(fields, countdown::kFieldCount);
}

// The chain has one place for each stop, counted from 0 without a gap.
TEST(Controls, TheTabChainCountsWithoutAGap)
{
    for (const Window& window : windows()) {
        const std::vector<const Control*> chain = tabChain(window.controls);
        ASSERT_FALSE(chain.empty()) << window.what;
        // A chain numbered 0, 1, 3 fails at its third place, where 2 is expected.
        for (std::size_t i = 0; i < chain.size(); ++i)
            EXPECT_EQ(chain[i]->tabOrder, static_cast<int>(i)) << window.what << ": " << chain[i]->name;
    }
}

// tests/harness/tab_order.txt, which the test scripts count their Tab
// presses by, is the table's chain as the window starts: stopped (STOP
// hidden), 設定① chosen.
TEST(Controls, TheHarnessTabOrderIsTheTables)
{
    std::ifstream file(KACHIRIN_TAB_ORDER);
    ASSERT_TRUE(file.good()) << KACHIRIN_TAB_ORDER;
    std::vector<std::string> listed;
    // Empty lines and lines starting with # are left out, so the file can carry remarks; any other
    // line must match exactly, spaces included.
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line.front() != '#')
            listed.push_back(line);
    std::vector<std::string> expected;
    for (const Control* control : tabChain(mainWindowControls())) {
        // Of the stops that count only when chosen, RadioButton1 alone is kept, since one press of
        // Tab reaches just the chosen one.
        if (!control->shownAtStart ||
            (control->tabStop == TabStop::WhenChosen && control->name != "RadioButton1"))
            continue;
        std::string line(control->name);
        // A preset field's line is its name, a space and its tag, such as 1h for field 0.
        if (control->kind == Kind::PresetField) {
            line += ' ';
            line += fieldTag(control->field);
        }
        expected.push_back(line);
    }
    EXPECT_EQ(listed, expected);
}

// The panel's selectors, display items and buttons stand in controls of their kind.
TEST(Controls, ThePanelItemsHaveTheirControls)
{
    struct Case {
        std::string_view name;
        Kind kind;
        std::string_view caption;
    };
    using countdown::Button;
    using countdown::DisplayItem;
    const Case cases[] = {
        {selectorName(1), Kind::RadioButton, countdown::kPresetNames[0]},
        {selectorName(3), Kind::RadioButton, countdown::kPresetNames[2]},
        {displayName(DisplayItem::Hours), Kind::Display, "0"},
        {displayName(DisplayItem::Seconds), Kind::Display, "00"},
        {buttonName(Button::Start), Kind::PushButton, countdown::kStartCaption},
        {buttonName(Button::Stop), Kind::PushButton, countdown::kStopCaption},
        {buttonName(Button::Reset), Kind::PushButton, countdown::kResetCaption},
        {buttonName(Button::Clear), Kind::PushButton, countdown::kClearCaption},
    };
    for (const Case& c : cases) {
        const Control& control = controlNamed(mainWindowControls(), c.name);
        EXPECT_EQ(control.kind, c.kind) << c.name;
        EXPECT_EQ(control.caption, c.caption) << c.name;
    }
}

TEST(Controls, FieldTagsNameThePresetAndUnit)
{
    struct Case {
        int field;
        const char* tag;
    };
    // The fields run three to a preset, in the order h, m, s: field 4 is one preset and one unit
    // past the first, hence 2m.
    for (const Case& c : {Case{0, "1h"}, Case{4, "2m"}, Case{8, "3s"}})
        EXPECT_EQ(fieldTag(c.field), c.tag);
}

} // namespace
} // namespace kachirin::window
