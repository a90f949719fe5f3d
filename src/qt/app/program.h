#pragma once

#include <QtGlobal>
#include <memory>

namespace kachirin::kachirin102 {
class TForm1;
} // namespace kachirin::kachirin102

namespace kachirin::kachirin102m {
class TForm2;
} // namespace kachirin::kachirin102m

namespace kachirin::app {

class Application;

// The program as it starts: the application object, then both windows, tied
// together and to the desktop. The program and the bench's window start
// through here alike.
class Program {
    Q_DISABLE_COPY_MOVE(Program)

public:
    // The application object. The program takes no command line, Qt's own
    // options included: only argv[0] reaches Qt. Until both windows stand, a
    // fatal message from Qt (no display, no platform plugin) ends the program
    // with exit code 1 and the reason on standard error.
    Program(int argc, char** argv);
    ~Program();

    // Builds both windows and shows the main window. False, with the reason
    // on standard error, when a window could not be built.
    [[nodiscard]] bool start();
    // The event loop, until the main window is closed.
    int exec();

    [[nodiscard]] Application& application();
    [[nodiscard]] kachirin102::TForm1& mainWindow();
    [[nodiscard]] kachirin102m::TForm2& timeUpWindow();

private:
    // QApplication keeps a reference to its argc: both live as long as it.
    // The windows, declared after it, go before it.
    int qtArgc_;
    char* qtArgv_[2];
    std::unique_ptr<Application> app_;
    std::unique_ptr<kachirin102::TForm1> form1_;
    std::unique_ptr<kachirin102m::TForm2> form2_;
};

} // namespace kachirin::app
