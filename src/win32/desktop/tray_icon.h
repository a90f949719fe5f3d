#pragma once

#include "window/progress_steps.h"

#include <windows.h>

#include <optional>
#include <string>

namespace kachirin::win32 {

// The program's icon in the notification area: the dial drawn as a pie that
// empties as the preset runs (the plain icon while stopped), with the
// application title as its tooltip. Its clicks come to the window as
// callbackMessage. Put back with show() when Explorer restarts.
class TrayIcon {
public:
    static constexpr int kPieSteps = window::kPieSteps;

    TrayIcon(HWND window, UINT callbackMessage);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    TrayIcon(TrayIcon&&) = delete;
    TrayIcon& operator=(TrayIcon&&) = delete;

    // The message Explorer sends when its task bar starts (again).
    [[nodiscard]] static UINT taskBarCreatedMessage();

    void show();
    void setToolTip(const std::wstring& text);
    [[nodiscard]] const std::wstring& toolTip() const { return toolTip_; }
    void setProgress(std::optional<double> share);

    // How much of the pie is drawn: none (the plain icon) while stopped,
    // else the share left of the preset in kPieSteps.
    [[nodiscard]] static std::optional<int> pieStep(std::optional<double> share);

private:
    void update(UINT flags);
    [[nodiscard]] HICON picture() const;

    HWND window_;
    UINT callbackMessage_;
    std::wstring toolTip_;
    std::optional<int> step_;
    HICON pie_ = nullptr;
    bool shown_ = false;
};

} // namespace kachirin::win32
