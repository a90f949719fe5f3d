#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace kachirin::desktop {

// The icon name of the main window: what task bars and icon boxes label the
// program's button with. On X11 both icon-name properties are written to the
// window's X window; elsewhere Qt is told. The title bar is left alone.
class IconName : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IconName)

public:
    explicit IconName(QObject* parent = nullptr);
    ~IconName() override;

    void attach(QWidget* mainWindow);
    void setText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    // False where the name could not be written to an X window.
    bool writeToX11Window();

    QString text_;
    QPointer<QWidget> window_;
};

} // namespace kachirin::desktop
