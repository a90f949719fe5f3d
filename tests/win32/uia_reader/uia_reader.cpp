// The test's UI Automation client of a running Kachirin: run in the same
// prefix, it prints what Windows' own screen reader and other UI Automation
// clients get, one "key=value" a line.
//   kachirin_uia_reader.exe elements
//       each window of the main window and of the notice read as an element
//       from its handle (ElementFromHandle): "control=CLASS|TYPE|NAME", and
//       the status bar's element: "status=NAME"
//   kachirin_uia_reader.exe watch SECONDS
//       "ready=1" once its handlers are in place, then for SECONDS each focus
//       change ("focus=TYPE|NAME") and each system alert caught on the
//       desktop's root ("alert=TYPE|NAME")
// Built where the MinGW-w64 headers declare the UI Automation client
// (MinGW-w64 12 and later).
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <uiautomation.h>
#include <vector>

namespace {

// The caller gives the length, so the text needs no terminating null. A length of 0, which
// GetClassNameW returns on failure, gives an empty string without a conversion.
std::string utf8(const wchar_t* text, int length)
{
    if (length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// A null BSTR counts as an empty string. The length comes from the BSTR itself, so a null
// character inside the text does not cut it short.
std::string utf8(BSTR text)
{
    return text != nullptr ? utf8(text, static_cast<int>(SysStringLen(text))) : std::string();
}

std::string classOf(HWND window)
{
    wchar_t name[256]{};
    return utf8(name, GetClassNameW(window, name, 256));
}

// The control types' names as the UI Automation documentation gives them.
std::string typeName(CONTROLTYPEID type)
{
    struct Known {
        CONTROLTYPEID id;
        const char* name;
    };
    static constexpr Known known[] = {
        {UIA_ButtonControlTypeId, "button"},
        {UIA_CheckBoxControlTypeId, "check box"},
        {UIA_ComboBoxControlTypeId, "combo box"},
        {UIA_EditControlTypeId, "edit"},
        {UIA_GroupControlTypeId, "group"},
        {UIA_ListControlTypeId, "list"},
        {UIA_MenuControlTypeId, "menu"},
        {UIA_MenuItemControlTypeId, "menu item"},
        {UIA_PaneControlTypeId, "pane"},
        {UIA_ProgressBarControlTypeId, "progress bar"},
        {UIA_RadioButtonControlTypeId, "radio button"},
        {UIA_SpinnerControlTypeId, "spinner"},
        {UIA_StatusBarControlTypeId, "status bar"},
        {UIA_TextControlTypeId, "text"},
        {UIA_TitleBarControlTypeId, "title bar"},
        {UIA_ToolTipControlTypeId, "tool tip"},
        {UIA_WindowControlTypeId, "window"},
        {UIA_CustomControlTypeId, "custom"},
    };
    for (const Known& entry : known)
        if (entry.id == type)
            return entry.name;
    // A type outside the table is printed as its number, so it still shows in the output: an image
    // gives "50006".
    return std::to_string(type);
}

// "TYPE|NAME" of an element.
std::string describe(IUIAutomationElement* element)
{
    BSTR name = nullptr;
    CONTROLTYPEID type = 0;
    // A question mark means that the call failed, which keeps it apart from an element whose name
    // is empty. The element may vanish between the two calls, so each result is tested by itself.
    const bool named = SUCCEEDED(element->get_CurrentName(&name));
    const bool typed = SUCCEEDED(element->get_CurrentControlType(&type));
    std::string text =
        (typed ? typeName(type) : std::string("?")) + "|" + (named ? utf8(name) : std::string("?"));
    // SysFreeString accepts null, so a failed or empty name needs no test.
    SysFreeString(name);
    return text;
}

// Handler threads and the main thread may print at the same time, and the lock keeps their lines
// in order. Flushing at once lets a program that reads through a pipe see "ready=1" and each event
// while the watch is still running.
std::mutex outputLock;

void put(const std::string& key, const std::string& value)
{
    const std::lock_guard<std::mutex> hold(outputLock);
    std::printf("%s=%s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

// The vector's address travels through the LPARAM. TRUE asks for the next window.
BOOL CALLBACK collect(HWND window, LPARAM found)
{
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// Collects the handles first and asks for their elements afterwards. EnumChildWindows also goes
// through the children of children, so controls inside a group box or a panel are listed without a
// walk of their own. One of the two windows is enough; only when both are absent does it fail with
// 1.
int elements(IUIAutomation* automation)
{
    std::vector<HWND> windows;
    for (const wchar_t* top : {L"KachirinTForm1", L"KachirinTForm2"}) {
        HWND window = FindWindowW(top, nullptr);
        if (window == nullptr)
            continue;
        windows.push_back(window);
        EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&windows));
    }
    if (windows.empty()) {
        std::fprintf(stderr, "no Kachirin window\n");
        return 1;
    }
    for (HWND window : windows) {
        IUIAutomationElement* element = nullptr;
        if (FAILED(automation->ElementFromHandle(window, &element)) || element == nullptr) {
            // A window without an element still gets its line, as "CLASS|none|", so that each
            // collected handle is accounted for.
            put("control", classOf(window) + "|none|");
            continue;
        }
        put("control", classOf(window) + "|" + describe(element));
        CONTROLTYPEID type = 0;
        // The status bar is therefore printed twice, once as a control and once under its own key
        // with the bare name.
        if (SUCCEEDED(element->get_CurrentControlType(&type)) && type == UIA_StatusBarControlTypeId) {
            BSTR name = nullptr;
            if (SUCCEEDED(element->get_CurrentName(&name)))
                put("status", utf8(name));
            SysFreeString(name);
        }
        element->Release();
    }
    return 0;
}

// One object for both handlers; UI Automation calls it on threads of its own.
class Watcher final : public IUIAutomationFocusChangedEventHandler, public IUIAutomationEventHandler {
public:
    // Both bases derive from IUnknown, so a cast has to name the one that is meant: each interface
    // has its own pointer within the object. IUnknown is answered through the focus handler each
    // time, because COM tells objects apart by comparing that pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IUIAutomationFocusChangedEventHandler))
            *object = static_cast<IUIAutomationFocusChangedEventHandler*>(this);
        else if (riid == __uuidof(IUIAutomationEventHandler))
            *object = static_cast<IUIAutomationEventHandler*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The caller receives a counted reference and releases it when done.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // The count is kept for COM's sake only; reaching 0 deletes nothing.
    ULONG STDMETHODCALLTYPE Release() override { return --references_; } // lives in main's frame

    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override
    {
        // Runs on a UI Automation thread, possibly while the main thread sleeps in watch(), so it
        // touches no shared state but the output, which put() locks.
        put("focus", sender != nullptr ? describe(sender) : "none|");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender, EVENTID event) override
    {
        if (event == UIA_SystemAlertEventId)
            put("alert", sender != nullptr ? describe(sender) : "none|");
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

int watch(IUIAutomation* automation, int seconds)
{
    Watcher watcher;
    IUIAutomationElement* root = nullptr;
    if (FAILED(automation->GetRootElement(&root)) || root == nullptr) {
        std::fprintf(stderr, "no root element\n");
        return 1;
    }
    HRESULT focus = automation->AddFocusChangedEventHandler(nullptr, &watcher);
    HRESULT alert = automation->AddAutomationEventHandler(UIA_SystemAlertEventId, root, TreeScope_Subtree,
                                                          nullptr, &watcher);
    if (FAILED(focus) || FAILED(alert)) {
        std::fprintf(stderr, "handlers not added: focus 0x%08lx, alert 0x%08lx\n",
                     static_cast<unsigned long>(focus), static_cast<unsigned long>(alert));
        root->Release();
        return 1;
    }
    // Printed only after both handlers are in place, so whoever waits for this line can set off a
    // focus change or an alert without it coming too early.
    put("ready", "1");
    // The events arrive on other threads, so this one can simply sleep and needs no message loop.
    // A SECONDS that is not a number becomes 0 and ends the watch at once.
    Sleep(static_cast<DWORD>(seconds) * 1000);
    // Done before returning, since watcher lives in this frame and must not be called after it is
    // gone.
    automation->RemoveAllEventHandlers();
    root->Release();
    return 0;
}

} // namespace

// Checks the arguments before starting COM. The exit code is 2 for wrong usage, 1 where the
// client, the windows or the handlers cannot be had, and 0 otherwise; the reasons go to stderr,
// apart from the key=value lines.
int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command != "elements" && !(command == "watch" && argc > 2)) {
        std::fprintf(stderr, "usage: kachirin_uia_reader elements|watch SECONDS\n");
        return 2;
    }
    // Free threaded: the handlers are called on UI Automation's own threads.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IUIAutomation* automation = nullptr;
    const HRESULT made = CoCreateInstance(__uuidof(CUIAutomation), nullptr, CLSCTX_INPROC_SERVER,
                                          __uuidof(IUIAutomation), reinterpret_cast<void**>(&automation));
    if (FAILED(made) || automation == nullptr) {
        std::fprintf(stderr, "no UI Automation client: CoCreateInstance(CLSID_CUIAutomation) gave 0x%08lx\n",
                     static_cast<unsigned long>(made));
        CoUninitialize();
        return 1;
    }
    const int status = command == "elements" ? elements(automation) : watch(automation, std::atoi(argv[2]));
    // The interface has to be released before CoUninitialize, which may unload the library that
    // implements it.
    automation->Release();
    CoUninitialize();
    return status;
}
