#include "countdown/texts.h"
#include "kachirin102/tform1.h"
#include "kachirin102m/tform2.h"
#include "platform/application.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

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

int cannotBuild(const char* window, const char* reason)
{
    std::cerr << "kachirin: the " << window << " could not be built: " << reason << '\n';
    return 1;
}

QtMessageHandler previousHandler = nullptr;

// Until both windows stand, a fatal message from Qt (no display, no platform
// plugin) ends the program with exit code 1 rather than an abort.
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

} // namespace

int main(int argc, char** argv)
{
    using kachirin::kachirin102::TForm1;
    using kachirin::kachirin102m::TForm2;

    // The program takes no command line, Qt's own options included.
    previousHandler = qInstallMessageHandler(startUpMessageHandler);
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    kachirin::platform::Application app(qtArgc, qtArgv);
    // Ties the windows to the menu entry (Wayland's app id, startup notification).
    QGuiApplication::setDesktopFileName(QStringLiteral(KACHIRIN_APP_ID));
    app.title().setText(
        QString::fromUtf8(kachirin::countdown::kApplicationTitle.data(),
                          static_cast<qsizetype>(kachirin::countdown::kApplicationTitle.size())));
    QApplication::setWindowIcon(programIcon());

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    const char* building = "main window";
    try {
        form1 = std::make_unique<TForm1>(app.title());
        building = "time-up window";
        form2 = std::make_unique<TForm2>();
    } catch (const std::exception& failure) {
        return cannotBuild(building, failure.what());
    } catch (...) {
        return cannotBuild(building, "unknown failure");
    }
    qInstallMessageHandler(previousHandler);
    form1->setTimeUpWindow(form2.get());
    app.title().attach(form1.get());

    // Closing the main window ends the program; the time-up window does not
    // hold it open (it takes no part in the last-window rule).
    form1->show();
    return QApplication::exec();
}
