#pragma once

#include "countdown/panel.h"
#include "preset_field.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string_view>

namespace kachirin::win32 {

// The main window's controls, named as the window was designed, and the
// lookup of the window layer's table names among them: what the keyboard and
// the panel both reach. The main window makes them.
class MainControls {
public:
    MainControls() = default;
    MainControls(const MainControls&) = delete;
    MainControls& operator=(const MainControls&) = delete;
    MainControls(MainControls&&) = delete;
    MainControls& operator=(MainControls&&) = delete;

    // The control of that name in the table; a preset field's edit; nullptr for none made.
    [[nodiscard]] HWND controlNamed(std::string_view name) const;
    [[nodiscard]] PresetField& field(int index) const;
    [[nodiscard]] bool inPresetField(HWND window) const;
    [[nodiscard]] HWND selector(int preset) const; // preset 1..3
    [[nodiscard]] HWND displayLabel(countdown::DisplayItem item) const;
    [[nodiscard]] HWND button(countdown::Button which) const;
    [[nodiscard]] bool isSelector(HWND window) const;
    [[nodiscard]] bool isButton(HWND window) const;

    HWND Form1 = nullptr; // the window itself
    HWND GroupBox1 = nullptr;
    HWND RadioButton1 = nullptr;
    HWND RadioButton2 = nullptr;
    HWND RadioButton3 = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND Label4 = nullptr;
    HWND Label12 = nullptr;
    HWND Label13 = nullptr;
    HWND Label14 = nullptr;
    HWND Label15 = nullptr;
    HWND Label16 = nullptr;
    HWND CheckBox1 = nullptr;
    HWND Button1 = nullptr;
    HWND Button2 = nullptr;
    HWND Button3 = nullptr;
    HWND Button4 = nullptr;
    HWND Panel1 = nullptr;
    HWND Label11 = nullptr;
    HWND Label5 = nullptr;
    HWND Label8 = nullptr;
    HWND Label6 = nullptr;
    HWND Label9 = nullptr;
    HWND Label7 = nullptr;
    HWND Label10 = nullptr;
    std::array<std::unique_ptr<PresetField>, 9> fields;

protected:
    ~MainControls() = default;
};

} // namespace kachirin::win32
