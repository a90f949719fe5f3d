#include "application.h"

#include "accessibility.h"
#include "message_box.h"

#include <QFont>
#include <exception>

namespace kachirin::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // No organisation name: it would add a level to the data folders (kachirin/kachirin).
    setApplicationName(QStringLiteral("kachirin"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    installAccessibility();
}

Application::~Application() = default;

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        showFailure(QString::fromUtf8(failure.what()));
    } catch (...) {
        showFailure(QStringLiteral("不明なエラーです"));
    }
    return false;
}

ApplicationTitle& Application::title()
{
    return title_;
}

void Application::showFailure(const QString& message)
{
    // The box runs the event loop, so a failure inside it would open another
    // box inside this one; such a failure is dropped instead.
    if (failureBoxOpen_)
        return;
    failureBoxOpen_ = true;
    try {
        showErrorBox(title_.text(), message + QLatin1Char('.'));
    } catch (...) {
        // Nothing can be reported from here: the box itself failed.
    }
    failureBoxOpen_ = false;
}

} // namespace kachirin::platform
