#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tellhaven {

// The structures of the com.canonical.dbusmenu protocol, as both an exporter and a reader need them.

// (ia{sv}av): an entry, its properties and its children, each child a variant holding the same
// structure.
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

// (ia{sv})
struct DBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};

// (ias): the properties an entry no longer has.
struct DBusMenuRemovedProperties {
    int id = 0;
    QStringList names;
};

// (isvu)
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

// aas: the key combinations of a shortcut, each its modifiers and then its key, by X keysym name.
using DBusMenuShortcut = QList<QStringList>;

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuRemovedProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuRemovedProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

// Registers the structures above and their lists with QtDBus; any number of calls.
void registerDBusMenuTypes();

}  // namespace tellhaven

Q_DECLARE_METATYPE(tellhaven::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(tellhaven::DBusMenuItemProperties)
Q_DECLARE_METATYPE(tellhaven::DBusMenuRemovedProperties)
Q_DECLARE_METATYPE(tellhaven::DBusMenuEvent)
