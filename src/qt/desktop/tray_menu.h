/*
 * Declares the menu's D-Bus side: properties and scriptable slots for the host, over a private
 * list of labelled actions. The owner hands the entries over once, at construction; an entry's
 * place in the list settles its id, and a click comes back as Event with that id. QtDBus finds the
 * slots through the meta-object, so their names and signatures are what the host sees.
 */
#pragma once

#include "status_notifier_types.h"

#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kachirin::desktop {

// The tray icon's menu as a status-notifier host reads it
// (com.canonical.dbusmenu): a fixed list of entries, each with what it does.
class TrayMenu : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
    Q_DISABLE_COPY_MOVE(TrayMenu)

public:
    struct Entry {
        QString label;
        // Must hold a callable, since it is called without a test; whatever it captures has to
        // live as long as the menu.
        std::function<void()> action;
    };

    TrayMenu(std::vector<Entry> entries, QObject* parent);
    ~TrayMenu() override;

    [[nodiscard]] uint version() const;
    [[nodiscard]] QString textDirection() const;
    [[nodiscard]] QString status() const;
    [[nodiscard]] QStringList iconThemePath() const;

public Q_SLOTS:
    // The type is spelled with its namespace because moc records it as text, and the metatype is
    // looked up by that name.
    Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                kachirin::desktop::DBusMenuLayout& layout);
    Q_SCRIPTABLE kachirin::desktop::DBusMenuItems GetGroupProperties(const QList<int>& ids,
                                                                     const QStringList& propertyNames);
    Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString& name);
    // Returns before the entry's action has run.
    Q_SCRIPTABLE void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    Q_SCRIPTABLE bool AboutToShow(int id);
    Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);
    Q_SCRIPTABLE void ItemActivationRequested(int id, uint timestamp);

private:
    [[nodiscard]] QVariantMap properties(int id, const QStringList& names) const;
    [[nodiscard]] DBusMenuLayout layoutOf(int id, int depth, const QStringList& names) const;

    // Must not shrink: a click's id is checked against the size at once but used later, from a
    // timer.
    std::vector<Entry> entries_;
};

} // namespace kachirin::desktop
