/*
 * Joins an edit control and spin buttons into one number field, subclassing the edit so its
 * messages pass through here. Arrow keys and spin presses both end in step(), and focus leaving
 * for another control ends in correct(); each works out new text by the field's rules and hands it
 * to the panel rather than to the edit. Reads use a cached copy of the text, which has to be
 * dropped at every change. The spin buttons notify their parent, so the parent must pass that
 * notice to spinPressed().
 */
#include "preset_field.h"

#include "accessibility/named_accessible.h"
#include "base/wide.h"
#include "countdown/texts.h"

#include <array>
#include <commctrl.h>
#include <system_error>
#include <utility>

namespace kachirin::win32 {

namespace {

constexpr UINT_PTR kSubclassId = 1;

std::wstring decimalSeparator()
{
    std::array<wchar_t, 8> separator{};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator.data(),
                        static_cast<int>(separator.size())) == 0)
        return L".";
    return separator.data();
}

} // namespace

PresetField::PresetField(countdown::Panel& panel, int field, HWND parent, HWND mainWindow)
    : panel_(panel), field_(field), rules_(window::PresetFieldRules::ofField(field)), mainWindow_(mainWindow),
      name_(widen(countdown::fieldName(field)))
{
    edit_ =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"0", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                        0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (edit_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "preset field");
    // No UDS_SETBUDDYINT or UDS_ARROWKEYS: the field steps itself, through
    // the value setter; the control's own position never moves.
    spin_ = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT, 0, 0, 0, 0,
                            parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (spin_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "spin buttons");
    // With the minimum below the maximum, the upper button reports a positive delta, the sign
    // spinPressed() relies on.
    SendMessageW(spin_, UDM_SETRANGE32, static_cast<WPARAM>(-1000000), 1000000);
    SendMessageW(spin_, UDM_SETPOS32, 0, 0);
    // Comes last because a throwing constructor runs no destructor: a failure above leaves no
    // subclass pointing at a dead object.
    SetWindowSubclass(edit_, editProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

PresetField::~PresetField()
{
    RemoveWindowSubclass(edit_, editProcedure, kSubclassId);
}

std::wstring PresetField::text() const
{
    // An empty optional means not read yet, so an empty field is cached like any other text.
    if (!text_.has_value())
        text_ = windowText(edit_);
    return *text_;
}

void PresetField::setText(const std::wstring& text)
{
    if (this->text() != text)
        SetWindowTextW(edit_, text.c_str());
}

void PresetField::place(int left, int top, int width, int height)
{
    // The edit gets its full width back first, since attaching the buddy narrows it to make room
    // for the buttons.
    MoveWindow(edit_, left, top, width, height, TRUE);
    // Setting the buddy again puts the spin buttons inside the field's right end.
    SendMessageW(spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
}

void PresetField::step(int delta)
{
    panel_.setPresetText(field_, rules_.stepped(narrow(text()), delta));
}

void PresetField::correct()
{
    // No value means the text stays as typed: minutes "75" become "59", but "007" and "abc" are
    // kept.
    if (const std::optional<std::string> corrected = rules_.corrected(narrow(text())))
        panel_.setPresetText(field_, *corrected);
}

bool PresetField::accepts(wchar_t character, std::wstring_view decimalSeparator)
{
    // Unit by unit: a surrogate half is no digit either.
    const std::u32string separator(decimalSeparator.begin(), decimalSeparator.end());
    return window::PresetFieldRules::accepts(static_cast<char32_t>(character), separator);
}

bool PresetField::spinPressed(const NMHDR& notice, LRESULT& result)
{
    if (notice.hwndFrom != spin_ || notice.code != UDN_DELTAPOS)
        return false;
    const auto& change = reinterpret_cast<const NMUPDOWN&>(notice);
    // Only the sign counts: a delta of 5 from a button held down is still one step.
    if (change.iDelta != 0)
        step(change.iDelta > 0 ? 1 : -1);
    result = TRUE; // the control keeps its own position
    return true;
}

LRESULT CALLBACK PresetField::editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self)
{
    // No exception may escape into the system code that calls this procedure.
    try {
        return reinterpret_cast<PresetField*>(self)->editMessage(window, message, wParam, lParam);
    } catch (...) {
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

LRESULT PresetField::editMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        if (!accepts(static_cast<wchar_t>(wParam), decimalSeparator())) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) {
            step(wParam == VK_UP ? 1 : -1);
            // Returning here keeps the edit from moving its caret as well.
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        // Corrected only when the focus stays in the main window: not for the
        // notice, a message box or another program.
        const auto next = reinterpret_cast<HWND>(wParam);
        if (next != nullptr && next != spin_ && IsChild(mainWindow_, next))
            correct();
        break;
    }
    case WM_SETTEXT: {
        // Whatever the edit tells its parent, a text set is read again.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        // Dropped only after the edit has taken the text, as a read during the call could have
        // cached the old one.
        text_.reset();
        return result;
    }
    case WM_GETOBJECT:
        // OBJID_CLIENT is negative, so the cast compares the low 32 bits however lParam was
        // widened.
        if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
            const std::wstring name = name_;
            if (const LRESULT answer = NamedAccessible::answer(window, wParam, [name] { return name; }))
                return answer;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace kachirin::win32
