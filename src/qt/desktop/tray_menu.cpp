/*
 * Answers a tray host's questions about a fixed menu and runs an entry's action when the host
 * reports a click. The menu is one level deep, the root with the entries beneath it, and replies
 * are built afresh from entries_ for the id asked about. properties() makes an item's values,
 * layoutOf() sets them in the tree, and the slots hand the results to D-Bus.
 */
#include "tray_menu.h"

#include <QTimer>

namespace kachirin::desktop {

namespace {

// The root is 0; entry i is i + 1. The layout never changes.
constexpr uint kRevision = 1;

// An empty list of names asks for everything. A name the item doesn't have is left out, not
// answered with an invalid value.
QVariantMap only(const QVariantMap& all, const QStringList& names)
{
    if (names.isEmpty())
        return all;
    QVariantMap picked;
    for (const QString& name : names)
        if (all.contains(name))
            picked.insert(name, all.value(name));
    return picked;
}

} // namespace

TrayMenu::TrayMenu(std::vector<Entry> entries, QObject* parent)
    : QObject(parent), entries_(std::move(entries))
{
    registerStatusNotifierTypes();
}

TrayMenu::~TrayMenu() = default;

uint TrayMenu::version() const
{
    return 3;
}

QString TrayMenu::textDirection() const
{
    return QStringLiteral("ltr");
}

QString TrayMenu::status() const
{
    return QStringLiteral("normal");
}

QStringList TrayMenu::iconThemePath() const
{
    return {};
}

// An id that is neither the root nor an entry gets an empty map: with two entries, 3 has no
// properties.
QVariantMap TrayMenu::properties(int id, const QStringList& names) const
{
    QVariantMap all;
    if (id == 0) {
        all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    } else if (id > 0 && static_cast<std::size_t>(id) <= entries_.size()) {
        all.insert(QStringLiteral("label"), entries_[static_cast<std::size_t>(id - 1)].label);
        all.insert(QStringLiteral("enabled"), true);
        all.insert(QStringLiteral("visible"), true);
    }
    return only(all, names);
}

// The depth counts down by one per level. With 1 the entries are made at depth 0; with -1 it never
// meets 0, and the recursion ends because only the root has children.
DBusMenuLayout TrayMenu::layoutOf(int id, int depth, const QStringList& names) const
{
    DBusMenuLayout layout{id, properties(id, names), {}};
    if (id == 0 && depth != 0)
        for (std::size_t i = 0; i < entries_.size(); ++i)
            layout.children.append(layoutOf(static_cast<int>(i + 1), depth - 1, names));
    return layout;
}

// QtDBus sends the return value first and the reference after it, so the host reads the revision,
// then the layout.
uint TrayMenu::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                         DBusMenuLayout& layout)
{
    layout = layoutOf(parentId, recursionDepth, propertyNames);
    return kRevision;
}

DBusMenuItems TrayMenu::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames)
{
    DBusMenuItems items;
    // The root counts as an item here, so 0 passes; ids out of range are skipped, and {1, 2, 7}
    // gives two items when there are two entries.
    for (const int id : ids)
        if (id >= 0 && static_cast<std::size_t>(id) <= entries_.size())
            items.append(DBusMenuItem{id, properties(id, propertyNames)});
    return items;
}

QDBusVariant TrayMenu::GetProperty(int id, const QString& name)
{
    return QDBusVariant(properties(id, {}).value(name));
}

void TrayMenu::Event(int id, const QString& eventId, const QDBusVariant& /*data*/, uint /*timestamp*/)
{
    // Keeps id - 1 a valid index when the timer fires, as entries_ doesn't change in between. The
    // root has no action, so 0 is turned away too.
    if (eventId != QLatin1String("clicked") || id <= 0 || static_cast<std::size_t>(id) > entries_.size())
        return;
    // After the reply: an entry may end the program.
    QTimer::singleShot(0, this, [this, id] { entries_[static_cast<std::size_t>(id - 1)].action(); });
}

// False tells the host that it needn't read the layout again before it opens the menu.
bool TrayMenu::AboutToShow(int /*id*/)
{
    return false;
}

QList<int> TrayMenu::AboutToShowGroup(const QList<int>& /*ids*/, QList<int>& idErrors)
{
    // The list of bad ids is a second result; it goes back empty, also for ids the menu doesn't
    // have.
    idErrors.clear();
    return {};
}

} // namespace kachirin::desktop
