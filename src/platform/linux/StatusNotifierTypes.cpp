/*
 * Marshals the protocol's pixmap and tool-tip structures to and from QDBusArgument and registers
 * them with QtDBus.
 */
#include "platform/linux/StatusNotifierTypes.h"

#include <QDBusMetaType>

namespace tellhaven {

// The structure brackets around two ints and a byte array give the D-Bus signature (iiay).
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.pixels;
    argument.endStructure();
    return argument;
}

// Reads in the same order the writer uses; any other order would misread the fields.
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
    argument.endStructure();
    return argument;
}

// The nested pixmap list relies on QList<StatusNotifierPixmap> being registered too.
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.icon << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.icon >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

void registerStatusNotifierTypes() {
    // A function-local static is initialised once, safely across threads, so later calls do
    // nothing.
    [[maybe_unused]] static const bool registered = [] {
        qDBusRegisterMetaType<StatusNotifierPixmap>();
        qDBusRegisterMetaType<QList<StatusNotifierPixmap>>();
        qDBusRegisterMetaType<StatusNotifierToolTip>();
        return true;
    }();
}

}  // namespace tellhaven
