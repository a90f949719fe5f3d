/*
 * Builds the application window, the notice and the main window in that order, since each one
 * needs those made before it, then pumps messages until WM_QUIT. A failure while building leads to
 * a box and code 1 instead of the loop. The windows live in an inner scope, so that they are gone
 * before COM is closed.
 */
#include "program.h"

#include "base/wide.h"
#include "countdown/texts.h"
#include "desktop/application_window.h"
#include "kachirin102/tform1.h"
#include "kachirin102m/tform2.h"
#include "sound/chime_player.h"

#include <windows.h>

#include <commctrl.h>
#include <cstdio>
#include <exception>
#include <memory>
#include <objbase.h>
#include <optional>

namespace kachirin::win32 {

namespace {

// Said where a console is, and in a box, since a Windows program started
// from the desktop has none.
void tellWindowsNotBuilt(const std::exception& failure)
{
    const std::string text = std::string("kachirin: the windows could not be built: ") + failure.what();
    std::fputs((text + "\n").c_str(), stderr);
    MessageBoxW(nullptr, widen(text).c_str(), widen(countdown::kApplicationTitle).c_str(),
                MB_OK | MB_ICONSTOP);
}

int runLoop(TForm1& main, TForm2& notice)
{
    MSG message{};
    for (;;) {
        // The answer has three values: 0 for WM_QUIT, whose wParam is the exit code, -1 for an
        // error, anything else for a message. A plain true/false test would take -1 for a message.
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0)
            return static_cast<int>(message.wParam);
        if (got < 0)
            return 1;
        // A message that either form takes here is finished, and must not be translated or
        // dispatched a second time.
        if (main.window() != nullptr && main.preTranslate(message))
            continue;
        if (notice.preTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int runProgram()
{
    // The accessible objects answer other processes through COM.
#ifdef KACHIRIN_LEAVE_OUT_COM
    const HRESULT com = E_FAIL;
#else
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
#ifndef KACHIRIN_LEAVE_OUT_COMMCTRL
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
#endif
    int code = 0;
    {
        // Declared first, so destroyed last, after the forms it owns.
        std::optional<ApplicationWindow> application;
        std::optional<TForm1> main;
        std::optional<TForm2> notice;
        ChimePlayer chime;
        try {
            application.emplace(widen(countdown::kApplicationTitle));
            notice.emplace(application->window());
            main.emplace(*application, *notice, chime);
        } catch (const std::exception& failure) {
            // A form that was never reached is empty, and its reset does nothing. The application
            // window goes last here too.
            main.reset();
            notice.reset();
            application.reset();
            tellWindowsNotBuilt(failure);
            code = 1;
        }
        if (code == 0) {
            application->showOnTaskBar();
            main->show();
            code = runLoop(*main, *notice);
        }
    }
    // Only a CoInitializeEx that succeeded may be paired with this; S_FALSE counts as success and
    // needs it as well.
    if (SUCCEEDED(com))
        CoUninitialize();
    return code;
}

} // namespace kachirin::win32
