// The floor for the program's figures: a bare Qt 6 window of the main
// window's size with one label. With --tick the label is rewritten once a
// second by a precise timer, the least a counting display can cost.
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
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1000);
    int count = 0;
    QObject::connect(&timer, &QTimer::timeout, &label, [&] { label.setText(QString::number(++count)); });
    if (QCoreApplication::arguments().contains(QStringLiteral("--tick")))
        timer.start();
    window.show();
    return QApplication::exec();
}
