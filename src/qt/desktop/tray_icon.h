#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace kachirin::desktop {

class StatusNotifierTray;
class XEmbedTrayWatch;

// The program's icon in the desktop's tray, where there is one: the dial as a
// pie that empties while a preset runs, the countdown's words as its tooltip,
// a click brings the main window up, and its menu has 表示 (the same) and 終了
// (closes the main window). It follows the tray: it comes up when a tray host
// starts later and comes back when the host restarts. A status-notifier tray
// (D-Bus) gets an item of the program's own, also when its host comes after
// the program (StatusNotifierTray); an X tray (XEmbed) gets Qt's icon
// (XEmbedTrayWatch tells when one starts).
class TrayIcon : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayIcon)

public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // The window a click brings up.
    void attach(QWidget* mainWindow);
    // The plain picture, shown while stopped and under the pie.
    void setPicture(const QIcon& picture);
    void setToolTip(const QString& text);
    // 0..1 of the preset run, or none while stopped.
    void setProgress(std::optional<double> progress);
    // Looks for a tray and from then on follows it. Called once the main
    // window is on its way (the look-up costs round trips), again for
    // another main window.
    void lookForTray();

private:
    void followTray();
    void trayAppeared();
    void show();
    [[nodiscard]] QIcon currentPicture() const;
    void bringUpWindow();
    void closeWindow();
    void showMenu(int x, int y);
    [[nodiscard]] QMenu* menu();
    void followShownToolTip(const QString& previous);

    QPointer<QWidget> window_;
    QSystemTrayIcon* icon_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    QTimer* const again_;
    StatusNotifierTray* const statusNotifier_;
    XEmbedTrayWatch* const xembed_;
    QIcon picture_;
    QString toolTip_;
    int remaining_ = -1;
    bool looking_ = false;
    bool available_ = false;
};

} // namespace kachirin::desktop
