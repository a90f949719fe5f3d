#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace kachirin::desktop {

// Watches for an X tray (XEmbed) starting: its MANAGER message to the root
// window, which Qt already listens to (it has the structure events selected).
class XEmbedTrayWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XEmbedTrayWatch)

public:
    explicit XEmbedTrayWatch(QObject* parent = nullptr);
    ~XEmbedTrayWatch() override;

    // From now on, trayStarted() at each start of a tray; nothing off X11.
    void follow();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void trayStarted();

private:
    bool following_ = false;
    std::uint32_t managerAtom_ = 0;
    std::uint32_t selectionAtom_ = 0;
};

} // namespace kachirin::desktop
