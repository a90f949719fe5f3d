// The test's reader of a running Kachirin under Wine: run in the same prefix,
// it prints what another program sees of the windows, one "key=value" a line:
// the texts (WM_GETTEXT), check states, visibility, the focus, places, and
// the accessible names and roles that screen readers get through MSAA.
//   kachirin_reader.exe state     the main window, the notice, the task bar
//   kachirin_reader.exe boxes     the message boxes open: title and text
//   kachirin_reader.exe tooltips  the tooltips shown: their text
//   kachirin_reader.exe text CLASS  the text of the edit field in the window of that class
#include <windows.h>

#include <cstdio>
#include <oleacc.h>
#include <string>
#include <vector>

namespace {

// The first conversion only measures, the second fills the buffer. The length is passed
// explicitly, so no terminating null is counted in the result. Empty text returns early because
// the API treats a length of 0 as an error.
std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr,
                        nullptr);
    return out;
}

// Sends the message itself because GetWindowTextW does not fetch the text of a control in another
// process. The call waits for the window's thread to answer. The buffer has room for 4095
// characters and the null; longer text is cut, and the returned length leaves out the null.
std::wstring textOf(HWND window)
{
    std::wstring text(4096, L'\0');
    const LRESULT length =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// A failed call returns 0 and so gives an empty name, which matches none of the classes compared
// with here.
std::wstring classOf(HWND window)
{
    std::wstring name(256, L'\0');
    name.resize(static_cast<std::size_t>(GetClassNameW(window, name.data(), static_cast<int>(name.size()))));
    return name;
}

// The value is printed as it is, so a line break within a window's text also breaks the output
// line.
void put(const std::string& key, const std::string& value)
{
    std::printf("%s=%s\n", key.c_str(), value.c_str());
}

// Printed as left, top, width, height in screen coordinates: edges 100, 50, 420, 200 give
// "100,50,320,150".
void putRect(const std::string& key, HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    put(key, std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                 std::to_string(rect.right - rect.left) + "," + std::to_string(rect.bottom - rect.top));
}

// The accessible name and role of a window's client object, as a screen reader asks.
void putAccessible(const std::string& key, HWND window)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))) ||
        accessible == nullptr) {
        // Where there is no accessible object, this line stands in place of the name and the role.
        put(key + ".msaa", "none");
        return;
    }
    // CHILDID_SELF asks about the object itself and not one of its child elements.
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
        put(key + ".name", utf8(std::wstring(name, SysStringLen(name))));
        SysFreeString(name);
    } else {
        put(key + ".name", "");
    }
    VARIANT role{};
    // A role may also come as a string; only a numeric one can be looked up by GetRoleTextW, so
    // otherwise no role line is printed.
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) {
        std::wstring roleText(128, L'\0');
        roleText.resize(GetRoleTextW(static_cast<DWORD>(role.lVal), roleText.data(), 128));
        put(key + ".role", utf8(roleText));
    }
    accessible->Release();
}

// Lists direct children only, from the top of the Z order down. The numbers in keys such as
// SpinEdit2 are positions in this order, so a change in the order of the windows renames the keys.
std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        found.push_back(child);
    return found;
}

HWND topLevel(const wchar_t* className)
{
    return FindWindowW(className, nullptr);
}

// Tests the notice first, then anything outside the main window, and only then names the main
// window's own controls. Windows not singled out below are named by their text, so the main window
// itself gives its caption.
std::string focusName(HWND focus, HWND main, HWND notice)
{
    if (focus == nullptr)
        return "none";
    if (notice != nullptr && (focus == notice || IsChild(notice, focus)))
        return "notice:" + utf8(textOf(focus));
    if (main == nullptr || (focus != main && !IsChild(main, focus)))
        return "other:" + utf8(classOf(focus));
    // A preset field is told by its accessible name's row and unit.
    if (classOf(focus) == L"Edit") {
        HWND group = GetParent(focus);
        // Counts the edits among the focused field's siblings, starting from 1 as state() does, so
        // the second field in the group gives "SpinEdit2".
        int index = 0;
        for (HWND child : children(group))
            if (classOf(child) == L"Edit") {
                ++index;
                if (child == focus)
                    return "SpinEdit" + std::to_string(index);
            }
    }
    // Button types are numbers, not single flags, so the style is masked and compared whole: a
    // group box is 7 and an automatic check box 3, and testing the bits of 3 alone would accept
    // both.
    if (classOf(focus) == L"Button" && (GetWindowLongW(focus, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
        return "GroupBox1";
    return utf8(textOf(focus));
}

// Finds the three top-level windows by class and prints their state, then walks the main window's
// children and tells each control by its class and button type. Without the main window, "found=0"
// is the whole output. The windows are read one after another while the program runs, so the lines
// are not a single snapshot.
void state()
{
    HWND application = topLevel(L"KachirinApplication");
    HWND main = topLevel(L"KachirinTForm1");
    HWND notice = topLevel(L"KachirinTForm2");
    put("found", main != nullptr ? "1" : "0");
    if (main == nullptr)
        return;
    put("application.title", utf8(textOf(application)));
    put("application.visible", IsWindowVisible(application) ? "1" : "0");
    put("application.iconic", IsIconic(application) ? "1" : "0");
    // The property's handle value is used as a plain number; it reads as 0 where the property is
    // not set.
    put("taskbar.progress",
        std::to_string(reinterpret_cast<ULONG_PTR>(GetPropW(application, L"Kachirin.TaskBarProgress"))));
    put("main.caption", utf8(textOf(main)));
    put("main.visible", IsWindowVisible(main) ? "1" : "0");
    put("main.owner", GetWindow(main, GW_OWNER) == application ? "application" : "other");
    putRect("main.rect", main);
    put("main.active", GetForegroundWindow() == main ? "1" : "0");
    // GetFocus would see only this thread's own queue, so the main window's thread is asked for
    // its focus. The call fails unless cbSize is set, and the zeroed structure then gives "none".
    GUITHREADINFO gui{};
    gui.cbSize = sizeof(gui);
    GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &gui);
    put("focus", focusName(gui.hwndFocus, main, notice));
    put("foreground", focusName(GetForegroundWindow(), main, notice));

    // These counters run over the whole window, while spin starts again in each group box. The
    // fields and their spin buttons are counted apart, so the nth spin button is paired with the
    // nth field by order alone.
    int field = 0;
    int radio = 0;
    int button = 0;
    for (HWND child : children(main)) {
        const std::wstring kind = classOf(child);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (kind == L"Button" && (style & BS_TYPEMASK) == BS_GROUPBOX) {
            putAccessible("GroupBox1", child);
            put("GroupBox1.tabstop", (style & WS_TABSTOP) != 0 ? "1" : "0");
            int spin = 0;
            for (HWND inner : children(child)) {
                const std::wstring innerKind = classOf(inner);
                if (innerKind == L"Edit") {
                    const std::string key = "SpinEdit" + std::to_string(++field);
                    put(key, utf8(textOf(inner)));
                    putAccessible(key, inner);
                } else if (innerKind == L"msctls_updown32") {
                    // The spin buttons, made after their field.
                    putRect("SpinEdit" + std::to_string(++spin) + ".spin.rect", inner);
                } else if (innerKind == L"Button") {
                    const std::string key = "RadioButton" + std::to_string(++radio);
                    put(key, SendMessageW(inner, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0");
                    put(key + ".text", utf8(textOf(inner)));
                    put(key + ".tabstop", (GetWindowLongW(inner, GWL_STYLE) & WS_TABSTOP) != 0 ? "1" : "0");
                }
            }
        } else if (kind == L"Button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
            put("CheckBox1", SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0");
            put("CheckBox1.text", utf8(textOf(child)));
            putAccessible("CheckBox1", child);
        } else if (kind == L"Button") {
            // Reached only by buttons that are neither a group box nor an automatic check box, so
            // those two do not use up a number.
            const std::string key = "Button" + std::to_string(++button);
            put(key, IsWindowVisible(child) ? "shown" : "hidden");
            put(key + ".text", utf8(textOf(child)));
        } else if (kind == L"Static") {
            putAccessible("Panel1", child);
            int label = 0;
            for (HWND inner : children(child)) {
                // Each child counts, whatever its class, so a window added to the panel shifts the
                // positions tested below.
                ++label;
                // 残り, then hours, 時間, minutes, 分, seconds, 秒.
                if (label == 2) {
                    put("Label5", utf8(textOf(inner)));
                    putRect("Label5.rect", inner);
                } else if (label == 4)
                    put("Label6", utf8(textOf(inner)));
                else if (label == 6)
                    put("Label7", utf8(textOf(inner)));
            }
        }
    }
    // A popup menu open (the notification-area icon's).
    bool menuOpen = false;
    // Passing the last match back in continues the search after it. Visibility is tested too,
    // since a menu window may exist while hidden.
    for (HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu != nullptr;
         menu = FindWindowExW(nullptr, menu, L"#32768", nullptr))
        menuOpen = menuOpen || IsWindowVisible(menu);
    put("menu.open", menuOpen ? "1" : "0");
    put("notice.visible", notice != nullptr && IsWindowVisible(notice) ? "1" : "0");
    if (notice != nullptr) {
        put("notice.caption", utf8(textOf(notice)));
        putRect("notice.rect", notice);
        put("notice.topmost", (GetWindowLongW(notice, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? "1" : "0");
        put("notice.sysmenu", (GetWindowLongW(notice, GWL_STYLE) & WS_SYSMENU) != 0 ? "1" : "0");
        put("notice.owner", GetWindow(notice, GW_OWNER) == application ? "application" : "other");
        const std::vector<HWND> parts = children(notice);
        // The parts are told by position, the label first and the button second, so they are read
        // only when there are exactly two.
        if (parts.size() == 2) {
            put("notice.Label1", utf8(textOf(parts[0])));
            put("notice.Button1", utf8(textOf(parts[1])));
            put("notice.Button1.pushed",
                (SendMessageW(parts[1], BM_GETSTATE, 0, 0) & BST_PUSHED) != 0 ? "1" : "0");
        }
    }
}

// Dialogs share the class #32770, so any visible dialog of any program on the desktop is listed,
// not just message boxes. Returning TRUE keeps the enumeration going to the next window.
BOOL CALLBACK listBox(HWND window, LPARAM)
{
    if (classOf(window) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    put("box.title", utf8(textOf(window)));
    for (HWND child : children(window)) {
        // A Static without text, such as one that holds an icon, prints nothing.
        if (classOf(child) == L"Static" && !textOf(child).empty())
            put("box.text", utf8(textOf(child)));
        else if (classOf(child) == L"Button")
            put("box.button", utf8(textOf(child)));
    }
    return TRUE;
}

BOOL CALLBACK listTooltip(HWND window, LPARAM)
{
    if (classOf(window) == L"tooltips_class32" && IsWindowVisible(window))
        put("tooltip", utf8(textOf(window)));
    return TRUE;
}

} // namespace

int main(int argc, char** argv)
{
    // Places in the program's own pixels: a reader unaware of the density
    // gets other programs' windows scaled to 96 DPI (Wine 10 does this too).
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::string command = argc > 1 ? argv[1] : "state";
    if (command == "state")
        state();
    else if (command == "boxes")
        EnumWindows(listBox, 0);
    else if (command == "tooltips")
        EnumWindows(listTooltip, 0);
    else if (command == "text" && argc > 2) {
        // The class comes from the narrow command line, hence the A variant. Only a direct child
        // of the window is found as the edit field, and a missing window, a missing field and an
        // empty field all print "text=".
        HWND window = FindWindowA(argv[2], nullptr);
        HWND edit = window != nullptr ? FindWindowExW(window, nullptr, L"Edit", nullptr) : nullptr;
        put("text", edit != nullptr ? utf8(textOf(edit)) : "");
    } else {
        std::fprintf(stderr, "usage: kachirin_reader state|boxes|tooltips|text CLASS\n");
        return 2;
    }
    std::fflush(stdout);
    CoUninitialize();
    return 0;
}
