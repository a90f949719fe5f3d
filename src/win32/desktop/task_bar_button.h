#pragma once

#include <windows.h>

#include <optional>
#include <shobjidl.h>

namespace kachirin::win32 {

// What the task bar is handed for a share of the preset run: none while
// stopped, else the thousandths run (window/progress_steps.h rounds them).
struct TaskBarProgress {
    TBPFLAG state = TBPF_NOPROGRESS;
    ULONGLONG completed = 0;
    ULONGLONG total = 1000;
    friend bool operator==(const TaskBarProgress&, const TaskBarProgress&) = default;
};
[[nodiscard]] TaskBarProgress taskBarProgressOf(std::optional<double> share);

// The progress on the program's task-bar button (ITaskbarList3). The last
// values handed over are kept on the window as the property
// "Kachirin.TaskBarProgress" (0 while none, else 1 + the share of 1000), so
// that they can be read where the task bar shows nothing.
class TaskBarButton {
public:
    explicit TaskBarButton(HWND window);
    ~TaskBarButton();
    TaskBarButton(const TaskBarButton&) = delete;
    TaskBarButton& operator=(const TaskBarButton&) = delete;
    TaskBarButton(TaskBarButton&&) = delete;
    TaskBarButton& operator=(TaskBarButton&&) = delete;

    // The message the task bar sends once the button is there (again).
    [[nodiscard]] static UINT createdMessage();
    // The button is there (again): the last values are handed to it, the
    // task bar taken anew if there is progress to show.
    void buttonCreated();

    void setProgress(std::optional<double> share);
    // The task bar's COM object is held.
    [[nodiscard]] bool taken() const { return taskBar_ != nullptr; }

private:
    void hand();
    void take();

    HWND window_;
    ITaskbarList3* taskBar_ = nullptr;
    // Taken for this button, or tried and not there: not asked again.
    bool tried_ = false;
    TaskBarProgress handed_;
};

} // namespace kachirin::win32
