/*
 * Puts a QMenu on the session bus as a com.canonical.dbusmenu object and answers the host's calls
 * from the menu as it stands. Each call finds its entries by walking the menu tree afresh in
 * entries(), and idOf hands out ids lazily, keeping each one in ids_ until its action is
 * destroyed. An event filter on the menu and every submenu reports each added, changed or removed
 * action to changed(). changed() counts it, moves the revision and queues one LayoutUpdated per
 * turn of the event loop. aboutToShow uses that count to tell a host whether a submenu's
 * aboutToShow slots altered the menu.
 */
#include "platform/linux/DBusMenuExporter.h"

#include <QAction>
#include <QActionEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>

namespace tellhaven {

namespace {

const QString interface = QStringLiteral("com.canonical.dbusmenu");

// Qt marks a mnemonic with "&" and writes a literal one as "&&"; dbusmenu marks it with "_" and
// writes a literal one as "__".
QString labelOf(const QString& text) {
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool more = i + 1 < text.size();
        if (text[i] == '_')
            label += QStringLiteral("__");
        else if (text[i] != '&')
            label += text[i];
        else if (more && text[i + 1] == '&')
            label += text[++i];
        else if (more)
            label += '_';
    }
    return label;
}

// A key by its X keysym name, which hosts parse as GTK's accelerators do.
QString keyName(Qt::Key key) {
    // Qt::Key_A to Qt::Key_Z share their values with the upper-case letters, so Key_S gives "s";
    // Key_F5 gives "F5".
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(key).toLower();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    static const std::map<Qt::Key, QString> punctuation{
        {Qt::Key_Comma, "comma"},   {Qt::Key_Period, "period"},         {Qt::Key_Slash, "slash"},
        {Qt::Key_Minus, "minus"},   {Qt::Key_Equal, "equal"},           {Qt::Key_Semicolon, "semicolon"},
        {Qt::Key_Space, "space"},   {Qt::Key_Return, "Return"},         {Qt::Key_Escape, "Escape"},
        {Qt::Key_Delete, "Delete"}, {Qt::Key_Backspace, "BackSpace"},   {Qt::Key_Tab, "Tab"},
    };
    const auto named = punctuation.find(key);
    // Digits and the rest are named as Qt writes them.
    return named != punctuation.end() ? named->second : QKeySequence(key).toString(QKeySequence::PortableText);
}

DBusMenuShortcut shortcutOf(const QKeySequence& sequence) {
    static const std::pair<Qt::KeyboardModifier, const char*> modifierNames[] = {
        {Qt::ControlModifier, "Control"},
        {Qt::AltModifier, "Alt"},
        {Qt::ShiftModifier, "Shift"},
        {Qt::MetaModifier, "Super"},
    };
    DBusMenuShortcut shortcut;
    // One inner list per key combination; Ctrl+Shift+S gives [["Control", "Shift", "s"]], with
    // modifiers always in the order of modifierNames whatever order they were pressed in.
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        QStringList keys;
        for (const auto& [modifier, name] : modifierNames)
            if (combination.keyboardModifiers().testFlag(modifier)) keys << QString::fromLatin1(name);
        keys << keyName(combination.key());
        shortcut << keys;
    }
    return shortcut;
}

}  // namespace

DBusMenuExporter::DBusMenuExporter(QMenu& menu, QDBusConnection bus, QString path)
    : menu_(menu), bus_(std::move(bus)), path_(std::move(path)) {
    // The structures must be known to QtDBus before the object is exported and a host's call has
    // to marshal them.
    registerDBusMenuTypes();
    // The menus are watched before export, so that no change made after a host's first call goes
    // untold.
    watch(menu_);
    bus_.registerObject(path_, interface, this,
                        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                            QDBusConnection::ExportAllProperties);
}

DBusMenuExporter::~DBusMenuExporter() {
    // Unregistered first, so no host call can reach an exporter that is half gone; the QPointers
    // skip menus already destroyed.
    bus_.unregisterObject(path_);
    for (const QPointer<QMenu>& menu : watched_)
        if (menu) menu->removeEventFilter(this);
}

QString DBusMenuExporter::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                 DBusMenuLayoutItem& layout) {
    QAction* parent = entry(parentId);
    if (!parent) {
        // In a QDBusContext call an error reply replaces the slot's return value, so the 0 is
        // never sent.
        sendUnknownIdError(parentId);
        return 0;
    }
    layout = layoutOf(parent, recursionDepth, propertyNames);
    return revision_;
}

QList<DBusMenuItemProperties> DBusMenuExporter::GetGroupProperties(const QList<int>& ids,
                                                                   const QStringList& propertyNames) {
    QList<DBusMenuItemProperties> properties;
    const auto add = [&](QAction* action) { properties.append({idOf(action), propertiesOf(action, propertyNames)}); };
    // An empty id list asks for every entry; the loop over ids then adds nothing more.
    if (ids.isEmpty())
        for (QAction* action : entries()) add(action);
    // Ids that are gone are left out: a host may ask for entries before it hears they were removed.
    for (const int id : ids)
        if (QAction* found = entry(id)) add(found);
    return properties;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name) {
    QAction* found = entry(id);
    if (!found) {
        sendUnknownIdError(id);
        return {};
    }
    // propertiesOf keeps just `name`, so an invalid QVariant means the entry lacks that property.
    const QVariant value = propertiesOf(found, {name}).value(name);
    if (!value.isValid())
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Entry %1 has no property %2").arg(id).arg(name));
    return QDBusVariant(value);
}

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (QAction* found = entry(id))
        handle(found, eventId);
    else
        sendUnknownIdError(id);
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent>& events) {
    QList<int> idErrors;
    // Known ids are handled even when others in the same group are not; only the unknown ones are
    // returned.
    for (const DBusMenuEvent& event : events) {
        if (QAction* found = entry(event.id))
            handle(found, event.eventId);
        else
            idErrors.append(event.id);
    }
    return idErrors;
}

bool DBusMenuExporter::AboutToShow(int id) {
    QAction* found = entry(id);
    if (!found) {
        sendUnknownIdError(id);
        return false;
    }
    // True tells the host to read the layout again before it shows the submenu.
    return aboutToShow(found);
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    QList<int> updatesNeeded;
    for (const int id : ids) {
        QAction* found = entry(id);
        if (!found)
            idErrors.append(id);
        else if (aboutToShow(found))
            updatesNeeded.append(id);
    }
    return updatesNeeded;
}

// Looked for in the menu as it is, so that an action taken out of it is no longer reachable.
QAction* DBusMenuExporter::entry(int id) {
    // Walking the tree gives every action met before the match an id, so ids follow the order in
    // which actions are first seen.
    for (QAction* action : entries())
        if (idOf(action) == id) return action;
    return nullptr;
}

QList<QAction*> DBusMenuExporter::entries() const {
    // The menu's own action comes first and submenus' actions follow in breadth-first order,
    // matching id 0 being the root.
    QList<QAction*> all{menu_.menuAction()};
    // Grows while it is walked: each submenu's actions are appended after it.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (const QMenu* submenu = all[i]->menu()) all.append(submenu->actions());
    return all;
}

int DBusMenuExporter::idOf(QAction* entry) {
    // The root is always 0; other ids start at 1 and only grow, since lastId_ moves only when an
    // action is first seen, so an id is never reused.
    if (entry == menu_.menuAction()) return 0;
    const auto [found, added] = ids_.try_emplace(entry, lastId_ + 1);
    if (added) {
        ++lastId_;
        // Erasing on destruction keeps a later action at the same address from inheriting a stale
        // id.
        connect(entry, &QObject::destroyed, this, [this, entry] { ids_.erase(entry); });
    }
    return found->second;
}

DBusMenuLayoutItem DBusMenuExporter::layoutOf(QAction* entry, int depth, const QStringList& propertyNames) {
    DBusMenuLayoutItem item{idOf(entry), propertiesOf(entry, propertyNames), {}};
    // A negative depth is no limit.
    if (const QMenu* submenu = entry->menu(); submenu && depth != 0)
        for (QAction* action : submenu->actions())
            item.children.append(layoutOf(action, depth > 0 ? depth - 1 : depth, propertyNames));
    return item;
}

QVariantMap DBusMenuExporter::propertiesOf(QAction* entry, const QStringList& propertyNames) const {
    QVariantMap properties;
    // The root carries no label, visibility or type, only children-display.
    if (entry != menu_.menuAction()) {
        properties.insert(QStringLiteral("visible"), entry->isVisible());
        if (entry->isSeparator()) {
            properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        } else {
            properties.insert(QStringLiteral("label"), labelOf(entry->text()));
            properties.insert(QStringLiteral("enabled"), entry->isEnabled());
            if (!entry->shortcut().isEmpty())
                properties.insert(QStringLiteral("shortcut"), QVariant::fromValue(shortcutOf(entry->shortcut())));
        }
    }
    if (entry->menu()) properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    // An empty name list asks for all properties.
    if (propertyNames.isEmpty()) return properties;
    QVariantMap asked;
    for (const QString& name : propertyNames)
        if (properties.contains(name)) asked.insert(name, properties.value(name));
    return asked;
}

void DBusMenuExporter::handle(QAction* entry, const QString& eventId) {
    // After the answer, so that the host never waits for what the choice does.
    if (eventId == QLatin1String("clicked"))
        QMetaObject::invokeMethod(entry, [entry] { entry->trigger(); }, Qt::QueuedConnection);
}

bool DBusMenuExporter::aboutToShow(QAction* entry) {
    QMenu* submenu = entry->menu();
    if (!submenu) return false;
    // The signal's slots run before emit returns, and menu changes they make arrive through the
    // event filter as they happen, so the counter shows them.
    const std::uint64_t changesBefore = changes_;
    emit submenu->aboutToShow();
    return changes_ != changesBefore;
}

void DBusMenuExporter::sendUnknownIdError(int id) {
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("No menu entry has id %1").arg(id));
}

void DBusMenuExporter::watch(QMenu& menu) {
    // A submenu shared by two entries, or re-announced by ActionChanged, gets one filter only;
    // dead pointers are pruned before each addition so the list does not grow without bound.
    if (watched_.contains(&menu)) return;
    watched_.removeIf([](const QPointer<QMenu>& gone) { return gone.isNull(); });
    watched_.append(&menu);
    menu.installEventFilter(this);
    for (QAction* action : menu.actions())
        if (QMenu* submenu = action->menu()) watch(*submenu);
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
        // A submenu attached later is watched from then on, so its own changes are heard too.
        if (QMenu* submenu = static_cast<QActionEvent*>(event)->action()->menu()) watch(*submenu);
        changed();
        break;
    // The action may be half destroyed by now: it is not looked at.
    case QEvent::ActionRemoved: changed(); break;
    default: break;
    }
    // The event is passed on, never swallowed, so the menu still handles it itself.
    return QObject::eventFilter(watched, event);
}

void DBusMenuExporter::changed() {
    // Counted on every change, even when an update is already queued, because aboutToShow compares
    // this count.
    ++changes_;
    if (updateQueued_) return;
    // The revision moves at once, so that a layout read in this turn already carries it.
    ++revision_;
    updateQueued_ = true;
    // Three addAction calls in one turn raise changes_ by three but the revision by one, and send
    // one LayoutUpdated for the root.
    QMetaObject::invokeMethod(
        this,
        [this] {
            updateQueued_ = false;
            emit LayoutUpdated(revision_, 0);
        },
        Qt::QueuedConnection);
}

}  // namespace tellhaven
