#pragma once

#include "countdown/panel.h"

#include <string>
#include <string_view>
#include <vector>

namespace kachirin::window {

// What a control is; each front end makes its own kind of it.
enum class Kind {
    Window,
    GroupBox,
    RadioButton,
    PresetField,
    UnitLabel,
    Display,
    CheckBox,
    PushButton,
    Panel
};

// What a screen reader is told a control is.
enum class Role { Frame, Alert, Grouping, RadioButton, SpinButton, Label, CheckBox, PushButton, StatusBar };

// Whether Tab stops at a control: a selector only while it is the chosen one.
enum class TabStop { No, Yes, WhenChosen };

// In pixels at 96 DPI, from the parent's client area. A width and height of
// 0 is a label sized to its text; a window's rectangle is its client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Control {
    std::string_view name; // as the window was designed: "Button1"
    Kind kind = Kind::UnitLabel;
    std::string_view parent; // empty for the window itself
    Rect rect;
    std::string_view caption; // UTF-8, from the shared words; a display's first text
    TabStop tabStop = TabStop::No;
    int tabOrder = -1; // its place in the Tab chain, -1 for none
    Role role = Role::Label;
    // What a screen reader names it by; empty where the front end says it
    // as it changes (the display's remaining time).
    std::string accessibleName;
    bool shownAtStart = true;
    int field = -1; // a preset field's index, 0..8
};

// The main window, the window first, then its controls, parents before children.
[[nodiscard]] const std::vector<Control>& mainWindowControls();
// The time-up notice, the same way.
[[nodiscard]] const std::vector<Control>& noticeControls();

// The control of that name; throws std::out_of_range for none.
[[nodiscard]] const Control& controlNamed(const std::vector<Control>& controls, std::string_view name);

// The Tab chain, every control that can be a tab stop in its order.
[[nodiscard]] std::vector<const Control*> tabChain(const std::vector<Control>& controls);

// The main window's controls that the countdown's panel items stand in.
[[nodiscard]] std::string_view selectorName(int preset); // preset 1..3
[[nodiscard]] std::string_view displayName(countdown::DisplayItem item);
[[nodiscard]] std::string_view buttonName(countdown::Button button);

// A preset field's short tag in test scripts: its preset and h, m or s ("1h").
[[nodiscard]] std::string fieldTag(int field);

} // namespace kachirin::window
