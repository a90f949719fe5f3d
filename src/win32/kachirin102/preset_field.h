#pragma once

#include "countdown/panel.h"
#include "window/preset_field_rules.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace kachirin::win32 {

// One preset field: an EDIT with an UPDOWN buddy at its right end. Typed
// characters go through the preset field's key filter (with the system's beep for the rest;
// pasted text is not filtered); Up, Down and the spin buttons step the value
// read now by one through the value setter, never wrapping; when the focus
// moves to another control of the main window a value out of range becomes
// the nearer limit. Its accessible name says its row and unit.
class PresetField {
public:
    // Throws std::system_error when a control cannot be made.
    PresetField(countdown::Panel& panel, int field, HWND parent, HWND mainWindow);
    ~PresetField();
    PresetField(const PresetField&) = delete;
    PresetField& operator=(const PresetField&) = delete;
    PresetField(PresetField&&) = delete;
    PresetField& operator=(PresetField&&) = delete;

    [[nodiscard]] HWND edit() const { return edit_; }
    [[nodiscard]] HWND spin() const { return spin_; }
    [[nodiscard]] const std::wstring& accessibleName() const { return name_; }

    [[nodiscard]] std::wstring text() const;
    void setText(const std::wstring& text);
    // The edit's notice (EN_CHANGE) that its text changed: read again when next asked for.
    void textChanged() { text_.reset(); }

    // Places both controls in the rectangle (the spin buttons inside it, at the right).
    void place(int left, int top, int width, int height);

    // delta +1 or -1: the value read now, stepped, through the value setter.
    void step(int delta);
    // The exit correction.
    void correct();

    // Whether a character typed into the field reaches its text, by the
    // preset field's rules (window/preset_field_rules.h), UTF-16 as the
    // system types it; the field beeps at any other.
    [[nodiscard]] static bool accepts(wchar_t character, std::wstring_view decimalSeparator);

    // The spin buttons' notice that they were pressed; true when it was theirs.
    [[nodiscard]] bool spinPressed(const NMHDR& notice, LRESULT& result);

private:
    static LRESULT CALLBACK editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR self);
    LRESULT editMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    countdown::Panel& panel_;
    const int field_;
    const window::PresetFieldRules rules_;
    const HWND mainWindow_;
    HWND edit_ = nullptr;
    HWND spin_ = nullptr;
    std::wstring name_;
    // The text as last read from the edit, until the edit says it changed:
    // the countdown reads every field at each tick, and each read is two
    // messages through the edit's subclasses (ours and the spin buttons'),
    // each of which looks itself up as a window property, a round trip to
    // the server under Wine.
    mutable std::optional<std::wstring> text_;
};

} // namespace kachirin::win32
