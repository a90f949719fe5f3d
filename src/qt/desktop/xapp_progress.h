#pragma once

#include <QtGlobal>
#include <optional>

class QWidget;

namespace kachirin::desktop {

// Progress on the task button through the XApp properties of the main
// window (Cinnamon's window list), written over the X connection.
class XAppProgress {
    Q_DISABLE_COPY_MOVE(XAppProgress)

public:
    XAppProgress() = default;
    ~XAppProgress() = default;

    // Writes the progress in percent, or none to clear it, when it changed.
    void write(const QWidget* window, std::optional<int> percent);
    // The window's native window was made anew, with none of the properties.
    void forget();

private:
    std::optional<int> writtenPercent_;
    bool written_ = false;
};

} // namespace kachirin::desktop
