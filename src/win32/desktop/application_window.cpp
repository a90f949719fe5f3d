/*
 * Runs the window that stands for the program on the task bar and in the notification area, and
 * passes on what the user does there. Clicks, menu choices and system commands end either in
 * bringUpMain or in a WM_CLOSE posted to the main window, which must first be named through
 * setMainWindow. Title, tooltip and progress come the other way, from callers to the window,
 * taskBar_ and tray_.
 */
#include "application_window.h"

#include "base/messages.h"
#include "base/wide.h"
#include "countdown/texts.h"

#include <shellapi.h>
#include <system_error>

namespace kachirin::win32 {

namespace {

constexpr const wchar_t* kClassName = L"KachirinApplication";
constexpr UINT kShowCommand = 1;
constexpr UINT kQuitCommand = 2;

} // namespace

// Zero-sized and captionless, it is never seen, nor laid out by DPI.
ApplicationWindow::ApplicationWindow(const std::wstring& title) : WindowBase(Dpi::Ignores)
{
    if (!registerClass(kClassName, nullptr, true))
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "application window class");
    // WS_EX_APPWINDOW gives it the task-bar button that its owned forms do not get.
    window_ = create(WS_EX_APPWINDOW, kClassName, title.c_str(), WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                     GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr);
    if (window_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "application window");
    // Made only now because both need the handle; handle has already run for the creation messages
    // while they were empty.
    taskBar_.emplace(window_);
    tray_.emplace(window_, kTrayIconMessage);
    tray_->setToolTip(title);
}

ApplicationWindow::~ApplicationWindow()
{
    // Both go while their window still exists. The messages that DestroyWindow sends then find
    // them empty and get the system's handling.
    tray_.reset();
    taskBar_.reset();
    if (window_ != nullptr)
        DestroyWindow(window_);
}

void ApplicationWindow::setMainWindow(HWND main)
{
    main_ = main;
}

void ApplicationWindow::showOnTaskBar()
{
    // Shown without activation, so that it does not take the focus.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
#ifndef KACHIRIN_LEAVE_OUT_TRAY
    tray_->show();
#endif
}

std::wstring ApplicationWindow::title() const
{
    const int length = GetWindowTextLengthW(window_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window_, text.data(), length + 1)));
    return text;
}

void ApplicationWindow::setTitle(const std::wstring& title)
{
    // Setting the same title again would only send the system needless updates.
    if (this->title() != title)
        SetWindowTextW(window_, title.c_str());
}

void ApplicationWindow::setTrayWords(const std::wstring& words)
{
    tray_->setToolTip(words);
}

std::wstring ApplicationWindow::trayWords() const
{
    return tray_->toolTip();
}

void ApplicationWindow::setProgress(std::optional<double> share)
{
    taskBar_->setProgress(share);
    tray_->setProgress(share);
}

void ApplicationWindow::flashUntilActive()
{
    FLASHWINFO flash{};
    flash.cbSize = sizeof(flash);
    flash.hwnd = window_;
    // Flashes the task-bar button alone, and goes on until the window comes to the foreground.
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
}

void ApplicationWindow::stopFlashing()
{
    FLASHWINFO flash{};
    flash.cbSize = sizeof(flash);
    flash.hwnd = window_;
    flash.dwFlags = FLASHW_STOP;
    FlashWindowEx(&flash);
}

void ApplicationWindow::minimize()
{
    // The owned forms go with it, as one program.
    ShowWindow(window_, SW_MINIMIZE);
}

void ApplicationWindow::bringUpMain()
{
    // The application window first: its owned forms were hidden when it was minimized and come
    // back with it.
    if (IsIconic(window_))
        ShowWindow(window_, SW_RESTORE);
    if (main_ == nullptr)
        return;
    if (IsIconic(main_))
        ShowWindow(main_, SW_RESTORE);
    ShowWindow(main_, SW_SHOW);
    // A modal box of the program's, if one is open, is what comes up.
    HWND front = GetLastActivePopup(window_);
    SetForegroundWindow(front != nullptr && front != window_ ? front : main_);
}

void ApplicationWindow::showMenu()
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    AppendMenuW(menu, MF_STRING, kShowCommand, widen(countdown::kShowWindow).c_str());
    AppendMenuW(menu, MF_STRING, kQuitCommand, widen(countdown::kQuit).c_str());
    POINT at{};
    GetCursorPos(&at);
    // The menu closes when the user clicks elsewhere only if its window is in front.
    SetForegroundWindow(window_);
    // The choice comes back as the result, with no WM_COMMAND sent. It is 0 when the menu is
    // dismissed, and then neither branch below runs.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         at.x, at.y, 0, window_, nullptr));
    DestroyMenu(menu);
    // An empty message after the menu, the known remedy for a notification-area menu that would
    // otherwise misbehave the next time it is opened.
    PostMessageW(window_, WM_NULL, 0, 0);
    if (chosen == kShowCommand)
        bringUpMain();
    else if (chosen == kQuitCommand && main_ != nullptr)
        PostMessageW(main_, WM_CLOSE, 0, 0);
}

LRESULT ApplicationWindow::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // True during creation and destruction, when there is no icon or button to work with.
    if (!tray_.has_value() || !taskBar_.has_value())
        return DefWindowProcW(window, message, wParam, lParam);
    // Sent when the task bar is made anew, for instance after Explorer restarts; icons are lost
    // then and must be added again. The test for 0 matters because 0 is WM_NULL, which showMenu
    // posts here.
    if (message == TrayIcon::taskBarCreatedMessage() && message != 0) {
        tray_->show();
        return 0;
    }
    // The button can take progress only once the system has announced it, and it is announced
    // again for each new button.
    if (message == TaskBarButton::createdMessage() && message != 0) {
        taskBar_->buttonCreated();
        return 0;
    }
    switch (message) {
    case kTrayIconMessage:
        // The low word holds the mouse or keyboard event on the icon.
        switch (LOWORD(lParam)) {
        case WM_LBUTTONUP:
        case NIN_SELECT:
        case NIN_KEYSELECT:
            bringUpMain();
            break;
        case WM_RBUTTONUP:
        case WM_CONTEXTMENU:
            showMenu();
            break;
        default:
            break;
        }
        return 0;
    case WM_ACTIVATE:
        // Activated through its task-bar button: the main window (or the
        // box it waits for) takes over.
        if (LOWORD(wParam) != WA_INACTIVE && main_ != nullptr && !IsIconic(window)) {
            // It is never the active window itself: with no popup of its
            // own shown (the notice closed last), the main window takes over.
            HWND front = GetLastActivePopup(window);
            if (front == nullptr || front == window || IsWindowVisible(front) == FALSE)
                front = main_;
            // A hidden window is not activated. When the main window is hidden too, activation
            // stays here.
            if (IsWindowVisible(front) != FALSE)
                SetActiveWindow(front);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam itself, so they are masked off: 0xF122
        // becomes 0xF120, SC_RESTORE.
        if ((wParam & 0xFFF0) == SC_RESTORE) {
            // The system restores this window and its forms first; bringUpMain then finds it no
            // longer iconic and only has to bring the right one to the front.
            DefWindowProcW(window, message, wParam, lParam);
            bringUpMain();
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            // Posted, so that the main window handles its closing in a later turn of the message
            // loop, not inside this command.
            if (main_ != nullptr)
                PostMessageW(main_, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Returning 0 keeps DefWindowProcW from destroying this window, which would take the owned
        // forms with it before the main window had handled its own WM_CLOSE.
        if (main_ != nullptr)
            PostMessageW(main_, WM_CLOSE, 0, 0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace kachirin::win32
