#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace tellhaven {

// The structures of the org.kde.StatusNotifierItem protocol.

// (iiay): a picture's pixels as ARGB32 in network byte order, each pixel's bytes A, R, G, B.
struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    QByteArray pixels;

    bool operator==(const StatusNotifierPixmap&) const = default;
};

// (sa(iiay)ss)
struct StatusNotifierToolTip {
    QString iconName;
    QList<StatusNotifierPixmap> icon;
    QString title;
    QString description;
};

QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip);

// Registers the structures above and the pixmaps' list with QtDBus; any number of calls.
void registerStatusNotifierTypes();

}  // namespace tellhaven

Q_DECLARE_METATYPE(tellhaven::StatusNotifierPixmap)
Q_DECLARE_METATYPE(tellhaven::StatusNotifierToolTip)
