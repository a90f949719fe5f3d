/*
 * Describes the main window and the time-up notice as plain data: each control's place, caption,
 * Tab order and spoken name, with no window made here. Each list is built at its first request and
 * then shared, unchanged, by every caller. The lookups work on these lists or give the names used
 * in them, so a control renamed in a list must be renamed in the matching lookup too.
 */
#include "controls.h"

#include "countdown/rules.h"
#include "countdown/texts.h"
#include "countdown/version.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kachirin::window {

namespace {

using countdown::kUnitNames;

// The spoken name is derived from the caption, so changing a caption changes both.
Control captioned(std::string_view name, Kind kind, std::string_view parent, Rect rect,
                  std::string_view caption, TabStop tabStop, int tabOrder, Role role)
{
    return {name, kind, parent, rect, caption, tabStop, tabOrder, role, countdown::withoutAccessKey(caption)};
}

Control label(std::string_view name, std::string_view parent, int left, int top, std::string_view caption)
{
    return captioned(name, Kind::UnitLabel, parent, {left, top, 0, 0}, caption, TabStop::No, -1, Role::Label);
}

// The spoken name stays empty because the digits change; the front end supplies the words.
Control display(std::string_view name, int left, std::string_view first)
{
    return {name, Kind::Display, "Panel1", {left, 13, 57, 36}, first, TabStop::No, -1, Role::Label, {}};
}

std::vector<Control> mainWindow()
{
    std::vector<Control> controls{
        captioned("Form1", Kind::Window, {}, {0, 0, 337, 213}, countdown::kApplicationTitle, TabStop::No, -1,
                  Role::Frame),
        {"GroupBox1",
         Kind::GroupBox,
         "Form1",
         {8, 0, 321, 97},
         {},
         TabStop::Yes,
         5,
         Role::Grouping,
         std::string(countdown::kPresetBoxName)},
    };
    // Rows are 24 pixels apart: tops 18, 42 and 66, with Tab orders 6 to 8, after the group box's
    // 5.
    for (std::size_t preset = 0; preset < countdown::kPresetNames.size(); ++preset) {
        const int top = 18 + 24 * static_cast<int>(preset);
        controls.push_back(captioned(selectorName(static_cast<int>(preset) + 1), Kind::RadioButton,
                                     "GroupBox1", {8, top, 57, 17}, countdown::kPresetNames.at(preset),
                                     TabStop::WhenChosen, 6 + static_cast<int>(preset), Role::RadioButton));
    }
    // Each row: the hours field, 時間, the minutes field, 分, the seconds field, 秒.
    static constexpr std::array<std::string_view, countdown::kFieldCount> fields{
        "SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4", "SpinEdit5",
        "SpinEdit6", "SpinEdit7", "SpinEdit8", "SpinEdit9"};
    // Matched to the fields by position, not by number: Label1 is the hours unit of the second
    // row.
    static constexpr std::array<std::string_view, countdown::kFieldCount> units{
        "Label2", "Label3", "Label4", "Label1", "Label12", "Label13", "Label14", "Label15", "Label16"};
    static constexpr std::array<int, 3> fieldLeft{72, 160, 240};
    static constexpr std::array<int, 3> unitLeft{128, 216, 296};
    // The index runs along each row: field 5 is row 1, column 2 counting from 0, so it stands at
    // left 240, top 40, with Tab order 14 and Label13 beside it.
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const int top = 16 + 24 * static_cast<int>(field / 3);
        const int index = static_cast<int>(field);
        Control edit{fields.at(field),
                     Kind::PresetField,
                     "GroupBox1",
                     {fieldLeft.at(field % 3), top, 49, 21},
                     "0",
                     TabStop::Yes,
                     9 + index,
                     Role::SpinButton,
                     countdown::fieldName(index)};
        edit.field = index;
        controls.push_back(edit);
        controls.push_back(
            label(units.at(field), "GroupBox1", unitLeft.at(field % 3), top + 4, kUnitNames.at(field % 3)));
    }
    const auto button = [&controls](std::string_view name, int left, int width, std::string_view caption,
                                    int order) {
        controls.push_back(captioned(name, Kind::PushButton, "Form1", {left, 108, width, 25}, caption,
                                     TabStop::Yes, order, Role::PushButton));
    };
    controls.push_back(captioned("CheckBox1", Kind::CheckBox, "Form1", {20, 112, 89, 17},
                                 countdown::kRepeatCaption, TabStop::Yes, 0, Role::CheckBox));
    button("Button1", 112, 64, countdown::kStartCaption, 1);
    // Stop spans 144 to 272 and so overlaps Start, Reset and Clear; it cannot be shown together
    // with them.
    button("Button2", 144, 128, countdown::kStopCaption, 2);
    // Reaches Button2 as the last control added, so it must come directly after that call.
    controls.back().shownAtStart = false;
    button("Button3", 184, 64, countdown::kResetCaption, 3);
    button("Button4", 256, 64, countdown::kClearCaption, 4);
    // The remaining time, read as one phrase that follows the display.
    controls.push_back(
        {"Panel1", Kind::Panel, "Form1", {12, 144, 313, 61}, {}, TabStop::No, -1, Role::StatusBar, {}});
    controls.push_back(label("Label11", "Panel1", 8, 13, countdown::kRemaining));
    controls.push_back(display("Label5", 40, "0"));
    controls.push_back(label("Label8", "Panel1", 104, 37, kUnitNames[0]));
    controls.push_back(display("Label6", 136, "00"));
    controls.push_back(label("Label9", "Panel1", 200, 37, kUnitNames[1]));
    controls.push_back(display("Label7", 224, "00"));
    controls.push_back(label("Label10", "Panel1", 288, 37, kUnitNames[2]));
    return controls;
}

std::vector<Control> notice()
{
    // Label1 and Button1 are also names in the main window, so a lookup by name must be given the
    // right list.
    return {
        captioned("Form2", Kind::Window, {}, {0, 0, 153, 78}, countdown::kProgramName, TabStop::No, -1,
                  Role::Alert),
        label("Label1", "Form2", 32, 16, countdown::kTimeUp),
        captioned("Button1", Kind::PushButton, "Form2", {32, 40, 89, 25}, countdown::kOk, TabStop::Yes, 0,
                  Role::PushButton),
    };
}

} // namespace

const std::vector<Control>& mainWindowControls()
{
    // Built once, even when threads ask together, and kept to the program's end, so references and
    // pointers into it stay good.
    static const std::vector<Control> controls = mainWindow();
    return controls;
}

const std::vector<Control>& noticeControls()
{
    static const std::vector<Control> controls = notice();
    return controls;
}

// The result refers into the list passed in, which must outlive it. Should a name occur twice, the
// first one is found.
const Control& controlNamed(const std::vector<Control>& controls, std::string_view name)
{
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [name](const Control& control) { return control.name == name; });
    if (found == controls.end())
        throw std::out_of_range("no control " + std::string(name));
    return *found;
}

// The pointers lead into the list passed in, so it must outlive the chain and not be changed
// meanwhile. Hidden controls and selectors not chosen are included, as both can change while the
// window is open; the caller has to pass over them. The main window's chain starts with CheckBox1,
// then the four buttons, the group box, the selectors and the fields.
std::vector<const Control*> tabChain(const std::vector<Control>& controls)
{
    std::vector<const Control*> chain;
    for (const Control& control : controls)
        if (control.tabStop != TabStop::No && control.tabOrder >= 0)
            chain.push_back(&control);
    // Stable, so controls with equal Tab orders keep their order in the list.
    std::stable_sort(chain.begin(), chain.end(),
                     [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
    return chain;
}

std::string_view selectorName(int preset)
{
    static constexpr std::array<std::string_view, 3> selectors{"RadioButton1", "RadioButton2",
                                                               "RadioButton3"};
    // Presets count from 1. A 0 wraps round to a huge index, so it throws std::out_of_range just
    // as 4 does.
    return selectors.at(static_cast<std::size_t>(preset - 1));
}

std::string_view displayName(countdown::DisplayItem item)
{
    switch (item) {
    case countdown::DisplayItem::Hours:
        return "Label5";
    case countdown::DisplayItem::Minutes:
        return "Label6";
    // Leaves the switch so that the function ends in a return on every path; a value outside the
    // enumeration gets Label7 as well.
    case countdown::DisplayItem::Seconds:
        break;
    }
    return "Label7";
}

std::string_view buttonName(countdown::Button button)
{
    switch (button) {
    case countdown::Button::Start:
        return "Button1";
    case countdown::Button::Stop:
        return "Button2";
    case countdown::Button::Reset:
        return "Button3";
    case countdown::Button::Clear:
        break;
    }
    return "Button4";
}

std::string fieldTag(int field)
{
    static constexpr std::array<char, 3> units{'h', 'm', 's'};
    // Field 4 gives "2m": 4 / 3 + 1 is 2, and 4 % 3 picks the minutes. The upper end is not
    // checked: 9 would give "4h".
    return std::to_string(field / 3 + 1) + units.at(static_cast<std::size_t>(field % 3));
}

} // namespace kachirin::window
