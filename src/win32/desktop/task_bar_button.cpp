/*
 * Shows a share of progress on the window's task-bar button and mirrors it in a window property.
 * setProgress() turns the share into a state and a count of thousandths, keeps both in handed_ and
 * lets hand() pass them on; the first real progress makes hand() create the COM object through
 * take(), so COM must be initialised on that thread by then. buttonCreated() drops the object and
 * hands the kept values to the new button.
 */
#include "task_bar_button.h"

#include "window/progress_steps.h"

namespace kachirin::win32 {

namespace {

constexpr const wchar_t* kProperty = L"Kachirin.TaskBarProgress";

} // namespace

TaskBarProgress taskBarProgressOf(std::optional<double> share)
{
    const std::optional<int> run = window::stepsRun(share, 1000);
    if (!run.has_value())
        return {};
    return {TBPF_NORMAL, static_cast<ULONGLONG>(*run), 1000};
}

TaskBarButton::TaskBarButton(HWND window) : window_(window)
{
    hand();
}

TaskBarButton::~TaskBarButton()
{
    RemovePropW(window_, kProperty);
    if (taskBar_ != nullptr)
        taskBar_->Release();
}

UINT TaskBarButton::createdMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

void TaskBarButton::buttonCreated()
{
    if (taskBar_ != nullptr) {
        taskBar_->Release();
        taskBar_ = nullptr;
    }
    tried_ = false;
    hand();
}

void TaskBarButton::take()
{
    // Set before the attempt, so that a failed creation or HrInit is not repeated at each change;
    // buttonCreated() clears it.
    tried_ = true;
    ITaskbarList3* taskBar = nullptr;
#ifdef KACHIRIN_LEAVE_OUT_TASKBAR
    if (taskBar != nullptr)
#else
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, __uuidof(ITaskbarList3),
                                   reinterpret_cast<void**>(&taskBar))) &&
        taskBar != nullptr)
#endif
    {
        if (SUCCEEDED(taskBar->HrInit()))
            taskBar_ = taskBar;
        else
            taskBar->Release();
    }
}

void TaskBarButton::setProgress(std::optional<double> share)
{
    const TaskBarProgress next = taskBarProgressOf(share);
    // Shares within the same thousandth cause no call: 0.5001 and 0.5004 both give 500.
    if (next == handed_)
        return;
    handed_ = next;
    hand();
}

void TaskBarButton::hand()
{
    // The 1 added tells a run just begun from none: no progress stores 0, a share of 0.0 stores 1,
    // 0.5 stores 501.
    const ULONGLONG seen = handed_.state == TBPF_NOPROGRESS ? 0 : handed_.completed + 1;
    SetPropW(window_, kProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(seen)));
    // A new button shows no progress: the task bar (a COM object, costly to
    // make) is taken once there is some to show, not before the window shows.
    if (taskBar_ == nullptr && !tried_ && handed_.state != TBPF_NOPROGRESS)
        take();
    if (taskBar_ == nullptr)
        return;
    taskBar_->SetProgressState(window_, handed_.state);
    // SetProgressValue would turn TBPF_NOPROGRESS back into a normal bar, so no value follows that
    // state.
    if (handed_.state != TBPF_NOPROGRESS)
        taskBar_->SetProgressValue(window_, handed_.completed, handed_.total);
}

} // namespace kachirin::win32
