// The floor for the program's figures: a bare Qt 6 window of the main
// window's size with one label. With --tick the label is rewritten once a
// second by a precise timer, the least a counting display can cost; with
// --icon-name as well the window's icon name is rewritten with it, as a
// countdown shown in the task bar must (the window manager answers each
// change with properties of its own). --fonts gives the window and the label
// the main window's fonts (the interface font, the display's 32 px bold).
#include <QApplication>
#include <QFont>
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
        QFont font(QStringLiteral("IPAPGothic"));
        font.setPixelSize(12);
        window.setFont(font);
        QFont display(QStringLiteral("Liberation Serif"));
        display.setPixelSize(32);
        display.setBold(true);
        label.setFont(display);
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
