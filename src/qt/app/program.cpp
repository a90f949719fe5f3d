#include "program.h"

#include "application.h"
#include "countdown/texts.h"
#include "kachirin102/tform1.h"
#include "kachirin102m/tform2.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace kachirin::app {

namespace {

// Window icons up to 64 px cover task bars and title bars at 2x; the larger
// renderings (menus, software centres) come from the icon theme, and decoding
// them here would only delay the first showing.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/kachirin-") + QString::number(size) + QStringLiteral(".png"),
                     QSize(size, size));
    return icon;
}

bool cannotBuild(const char* window, const char* reason)
{
    std::cerr << "kachirin: the " << window << " could not be built: " << reason << '\n';
    return false;
}

QtMessageHandler previousHandler = nullptr;

void startUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (previousHandler != nullptr)
            previousHandler(type, context, message);
        return;
    }
    std::cerr << "kachirin: the windows could not be built: " << message.toLocal8Bit().constData() << '\n';
    std::_Exit(1);
}

// Installed before the application object is made.
int installStartUpHandler(int argc)
{
    previousHandler = qInstallMessageHandler(startUpMessageHandler);
    return argc > 0 ? 1 : 0;
}

} // namespace

Program::Program(int argc, char** argv)
    : qtArgc_(installStartUpHandler(argc)), qtArgv_{argc > 0 ? argv[0] : nullptr, nullptr},
      app_(std::make_unique<Application>(qtArgc_, qtArgv_))
{
    // Ties the windows to the menu entry (Wayland's app id, startup notification).
    QGuiApplication::setDesktopFileName(QStringLiteral(KACHIRIN_APP_ID));
    app_->presence().setTitle(QString::fromUtf8(countdown::kApplicationTitle));
    QApplication::setWindowIcon(programIcon());
}

Program::~Program() = default;

bool Program::start()
{
    const char* building = "main window";
    try {
        form1_ = std::make_unique<kachirin102::TForm1>(app_->presence());
        building = "time-up window";
        form2_ = std::make_unique<kachirin102m::TForm2>();
    } catch (const std::exception& failure) {
        return cannotBuild(building, failure.what());
    } catch (...) {
        return cannotBuild(building, "unknown failure");
    }
    qInstallMessageHandler(previousHandler);
    form1_->setTimeUpWindow(form2_.get());
    app_->presence().attach(form1_.get());

    // Closing the main window ends the program; the time-up window does not
    // hold it open (it takes no part in the last-window rule).
    form1_->show();
    return true;
}

int Program::exec()
{
    return QApplication::exec();
}

Application& Program::application()
{
    return *app_;
}

kachirin102::TForm1& Program::mainWindow()
{
    return *form1_;
}

kachirin102m::TForm2& Program::timeUpWindow()
{
    return *form2_;
}

} // namespace kachirin::app
