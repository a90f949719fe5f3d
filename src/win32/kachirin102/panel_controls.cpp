/*
 * Lets the countdown read and change the main window through the countdown::Panel interface. Each
 * getter asks the control, timer or application window itself, so there is no second copy of the
 * state to keep in step. Text is converted between the countdown's std::string and the system's
 * wide strings on the way. Most setters compare with the present state first and do nothing when
 * it already fits.
 */
#include "panel_controls.h"

#include "base/wide.h"
#include "countdown/rules.h"
#include "countdown/texts.h"
#include "desktop/application_window.h"
#include "timer1.h"

namespace kachirin::win32 {

namespace {

bool checked(HWND button)
{
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void check(HWND button, bool checked)
{
    // BM_SETCHECK sends the parent no BN_CLICKED, so a check set here does not come back as a
    // click.
    SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

} // namespace

// The three are held by reference and must outlive this object.
PanelControls::PanelControls(MainControls& controls, Timer1& timer, ApplicationWindow& application)
    : controls_(controls), timer_(timer), application_(application)
{}

std::string PanelControls::presetText(int field) const
{
    return narrow(controls_.field(field).text());
}

void PanelControls::setPresetText(int field, const std::string& text)
{
    controls_.field(field).setText(widen(text));
}

bool PanelControls::selectorFlag(int preset) const
{
    return checked(controls_.selector(preset));
}

void PanelControls::setSelectorFlag(int preset, bool on)
{
    if (selectorFlag(preset) == on)
        return;
    check(controls_.selector(preset), on);
    // The message leaves the other radio buttons as they are, so the group is kept exclusive here:
    // choosing 2 clears 1 and 3. Switching a selector off chooses no other, which can leave none
    // checked.
    if (on)
        for (int other = 1; other <= countdown::kPresetCount; ++other)
            if (other != preset)
                check(controls_.selector(other), false);
    // Comes after all the checks, since it reads them back from the buttons.
    updateTabStops();
}

void PanelControls::updateTabStops()
{
    for (HWND radio : {controls_.RadioButton1, controls_.RadioButton2, controls_.RadioButton3}) {
        const LONG_PTR style = GetWindowLongPtrW(radio, GWL_STYLE);
        // Only the WS_TABSTOP bit changes. MainKeyboard's Tab chain goes by the check itself, not
        // by this style.
        SetWindowLongPtrW(radio, GWL_STYLE, checked(radio) ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
}

bool PanelControls::repeat() const
{
    return checked(controls_.CheckBox1);
}

void PanelControls::setRepeat(bool on)
{
    if (repeat() != on)
        check(controls_.CheckBox1, on);
}

std::string PanelControls::displayText(countdown::DisplayItem item) const
{
    return narrow(windowText(controls_.displayLabel(item)));
}

void PanelControls::setDisplayText(countdown::DisplayItem item, const std::string& text)
{
    HWND digits = controls_.displayLabel(item);
    const std::wstring value = widen(text);
    // An unchanged item is neither set again nor announced to screen readers.
    if (windowText(digits) == value)
        return;
    SetWindowTextW(digits, value.c_str());
    // Screen readers read the display as one phrase, which has changed.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, controls_.Panel1, OBJID_CLIENT, CHILDID_SELF);
}

std::wstring PanelControls::remainingPhrase() const
{
    // Put together from the labels' present texts, so the phrase agrees with the digits displayed;
    // Label5, Label6 and Label7 must stay in this order.
    return widen(countdown::remainingPhrase(narrow(windowText(controls_.Label5)),
                                            narrow(windowText(controls_.Label6)),
                                            narrow(windowText(controls_.Label7))));
}

bool PanelControls::buttonVisible(countdown::Button which) const
{
    return IsWindowVisible(controls_.button(which)) != FALSE;
}

void PanelControls::setButtonVisible(countdown::Button which, bool visible)
{
    HWND target = controls_.button(which);
    if ((IsWindowVisible(target) != FALSE) == visible)
        return;
    // SW_SHOWNA shows the button without activating it. Hiding one that has the focus does not
    // choose the next control; MainKeyboard::handOnFocus() does.
    ShowWindow(target, visible ? SW_SHOWNA : SW_HIDE);
}

bool PanelControls::timerOn() const
{
    return timer_.on();
}

void PanelControls::setTimerOn(bool on)
{
    timer_.setOn(on);
}

std::string PanelControls::applicationTitle() const
{
    return narrow(application_.title());
}

void PanelControls::setApplicationTitle(const std::string& title)
{
    // Nothing is kept here: applicationTitle() asks the application window again.
    application_.setTitle(widen(title));
}

} // namespace kachirin::win32
