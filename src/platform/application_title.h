#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace kachirin::platform {

class TaskProgress;
class TrayIcon;

// The application title: what task bars and icon boxes show for the program.
// On X11 it is the icon name of the attached window; where the desktop has a
// system tray it is also the tooltip of our tray icon. The attached window's
// own title bar is left alone.
class ApplicationTitle : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApplicationTitle)

public:
    explicit ApplicationTitle(QObject* parent = nullptr);
    ~ApplicationTitle() override;

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    void attach(QWidget* mainWindow);
    // How much of the preset being counted has run (0..1), or none while
    // stopped: shown on the task button where the desktop offers it, and
    // as a pie on the tray icon.
    void setProgress(std::optional<double> progress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    // False where the name could not be written to an X window.
    bool applyToX11Window();
    void decideTray();

    QString text_;
    QPointer<QWidget> window_;
    TaskProgress* const taskProgress_;
    TrayIcon* const tray_;
    bool trayDecided_ = false;
    std::uint32_t netWmIconNameAtom_ = 0;
    std::uint32_t utf8StringAtom_ = 0;
};

} // namespace kachirin::platform
