#pragma once

#include <string>

namespace kachirin::countdown {

// What the operations ask of the world outside the panel.
class Effects {
public:
    virtual ~Effects() = default;

    // Modal: returns once the user has closed the box. The timer switch is
    // already off whenever this is called.
    virtual void showSetOneMessage() = 0;
    // Not modal: shows the time-up window (again) and brings it to the front.
    virtual void showTimeUpWindow() = 0;
    // Starts playing the named sound file and returns at once.
    virtual void playSound(const std::string& fileName) = 0;

protected:
    Effects() = default;
    Effects(const Effects&) = default;
    Effects& operator=(const Effects&) = default;
};

} // namespace kachirin::countdown
