/*
 * Finds the main window's controls by table name, preset number, display item or button, and tells
 * which group a handle belongs to. selector(), displayLabel() and button() each get a name from
 * the window layer and pass it to controlNamed(), so a renamed control must change in that table
 * and in the list here alike. The handles are public members filled from outside; until then
 * lookups give nullptr.
 */
#include "main_controls.h"

#include "window/controls.h"

#include <algorithm>
#include <utility>

namespace kachirin::win32 {

HWND MainControls::controlNamed(std::string_view name) const
{
    const window::Control& item = window::controlNamed(window::mainWindowControls(), name);
    if (item.kind == window::Kind::PresetField)
        return field(item.field).edit();
    // Built anew at each call, so it holds the handles as they are now. The 27 must match the
    // rows: a spare entry would have an empty name and a null handle.
    const std::array<std::pair<std::string_view, HWND>, 27> named{{
        {"Form1", Form1},
        {"GroupBox1", GroupBox1},
        {"RadioButton1", RadioButton1},
        {"RadioButton2", RadioButton2},
        {"RadioButton3", RadioButton3},
        {"Label1", Label1},
        {"Label2", Label2},
        {"Label3", Label3},
        {"Label4", Label4},
        {"Label12", Label12},
        {"Label13", Label13},
        {"Label14", Label14},
        {"Label15", Label15},
        {"Label16", Label16},
        {"CheckBox1", CheckBox1},
        {"Button1", Button1},
        {"Button2", Button2},
        {"Button3", Button3},
        {"Button4", Button4},
        {"Panel1", Panel1},
        {"Label11", Label11},
        {"Label5", Label5},
        {"Label8", Label8},
        {"Label6", Label6},
        {"Label9", Label9},
        {"Label7", Label7},
        {"Label10", Label10},
    }};
    for (const auto& [known, window] : named)
        if (known == name)
            return window;
    return nullptr;
}

PresetField& MainControls::field(int index) const
{
    // An index outside 0..8 throws, a negative one too, as it becomes a huge size_t. The field
    // must have been made already.
    return *fields.at(static_cast<std::size_t>(index));
}

bool MainControls::inPresetField(HWND window) const
{
    return std::any_of(fields.begin(), fields.end(), [window](const std::unique_ptr<PresetField>& field) {
        // Fields not made yet are skipped.
        return field != nullptr && field->edit() == window;
    });
}

HWND MainControls::selector(int preset) const
{
    return controlNamed(window::selectorName(preset));
}

HWND MainControls::displayLabel(countdown::DisplayItem item) const
{
    return controlNamed(window::displayName(item));
}

HWND MainControls::button(countdown::Button which) const
{
    return controlNamed(window::buttonName(which));
}

bool MainControls::isSelector(HWND window) const
{
    // Null is refused first, since it would equal the handle of a selector not made yet.
    return window != nullptr && (window == RadioButton1 || window == RadioButton2 || window == RadioButton3);
}

bool MainControls::isButton(HWND window) const
{
    return window != nullptr &&
           (window == Button1 || window == Button2 || window == Button3 || window == Button4);
}

} // namespace kachirin::win32
