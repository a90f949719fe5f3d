#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace kachirin::desktop {

class IconName;
class TaskProgress;
class TrayIcon;

// The program as the desktop shows it outside its windows: the title line
// ("0:04:59① by " and the application title) as the main window's icon name,
// the countdown's words as the tray icon's tooltip, and its progress on the
// task button and as the tray icon's pie. The main window's own title bar is left alone.
class DesktopPresence : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopPresence)

public:
    explicit DesktopPresence(QObject* parent = nullptr);
    ~DesktopPresence() override;

    [[nodiscard]] QString title() const;
    void setTitle(const QString& title);
    // The tray icon's words; the tray hears of them only when they change.
    [[nodiscard]] QString toolTip() const;
    void setToolTip(const QString& text);
    void attach(QWidget* mainWindow);
    // How much of the preset being counted has run (0..1), or none while
    // stopped: shown on the task button where the desktop offers it, and
    // as a pie on the tray icon.
    void setProgress(std::optional<double> progress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lookForTray();

    QString title_;
    QString toolTip_;
    QPointer<QWidget> window_;
    IconName* const iconName_;
    TaskProgress* const taskProgress_;
    TrayIcon* const tray_;
    bool trayLookedFor_ = false;
};

} // namespace kachirin::desktop
