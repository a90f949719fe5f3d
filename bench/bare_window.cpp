// The floor for the program's figures: a bare Qt 6 window of the main
// window's size with one label. With --tick the label is rewritten once a
// second by a precise timer, the least a counting display can cost; with
// --icon-name as well the window's icon name is rewritten with it, as a
// countdown shown in the task bar must (the window manager answers each
// change with properties of its own). --fonts gives the window and the label
// the main window's fonts (the interface font, the display's 32 px bold), as
// the program sets them up, and a caption in the interface font, so that the
// same font files are loaded.
#include "widgets/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(344, 241);
    QLabel label(QStringLiteral("0"), &window);
    label.setGeometry(100, 150, 57, 36);
    if (QCoreApplication::arguments().contains(QStringLiteral("--fonts"))) {
        kachirin::widgets::substituteDesignFonts();
        window.setFont(kachirin::widgets::designFont());
        label.setFont(kachirin::widgets::displayFont());
        auto* caption = new QLabel(QStringLiteral("設定①"), &window); // owned by the window
        caption->setGeometry(10, 10, 100, 20);
    }
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1000);
    int count = 0;
    const bool iconName = QCoreApplication::arguments().contains(QStringLiteral("--icon-name"));
    QObject::connect(&timer, &QTimer::timeout, &label, [&] {
        label.setText(QString::number(++count));
        if (iconName)
            window.setWindowIconText(QStringLiteral("0:00:%1 by Bare window").arg(count));
    });
    if (QCoreApplication::arguments().contains(QStringLiteral("--tick")))
        timer.start();
    window.show();
    return QApplication::exec();
}
