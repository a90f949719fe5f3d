#pragma once

#include "base/window_base.h"
#include "task_bar_button.h"
#include "tray_icon.h"

#include <windows.h>

#include <optional>
#include <string>

namespace kachirin::win32 {

// The hidden application window: of zero size, it owns both forms and stands
// for the program on the task bar, so that its text, the application title,
// is the text of the task-bar button, apart from the main window's caption.
// It carries the task-bar progress and the notification-area icon.
class ApplicationWindow final : public WindowBase {
public:
    // Throws std::system_error when the window cannot be made.
    explicit ApplicationWindow(const std::wstring& title);
    ~ApplicationWindow() override;
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;
    ApplicationWindow(ApplicationWindow&&) = delete;
    ApplicationWindow& operator=(ApplicationWindow&&) = delete;

    // The window a click on the task-bar button or on the icon brings up.
    void setMainWindow(HWND main);
    // Puts the button on the task bar and the icon in the notification area.
    void showOnTaskBar();

    [[nodiscard]] std::wstring title() const;
    void setTitle(const std::wstring& title);
    // The tray icon's tooltip.
    void setTrayWords(const std::wstring& words);
    [[nodiscard]] std::wstring trayWords() const;
    void setProgress(std::optional<double> share);

    // The task-bar button flashes until the user comes back to the program.
    void flashUntilActive();
    void stopFlashing();
    // The main window restored and in front.
    void bringUpMain();
    void minimize();
    // The task-bar button, for what it holds.
    [[nodiscard]] const TaskBarButton& taskBar() const { return *taskBar_; }

    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void showMenu();

    HWND main_ = nullptr;
    // Made once the window is there, gone before it goes.
    std::optional<TaskBarButton> taskBar_;
    std::optional<TrayIcon> tray_;
};

} // namespace kachirin::win32
