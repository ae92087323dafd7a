#pragma once

#include "platform/linux/DBusMenuTypes.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <map>

class QAction;
class QMenu;

namespace tellhaven {

// A QMenu on the bus as com.canonical.dbusmenu, for the panel that shows a StatusNotifierItem. A
// panel may read the menu without asking for AboutToShow first, so the layout is always the menu
// as it stands; the changes of one turn of the event loop are told as one new layout. An action
// keeps its id for as long as it lives.
class DBusMenuExporter final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version CONSTANT)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath CONSTANT)

public:
    // Exported at `path` until the exporter goes; `menu` outlives it.
    DBusMenuExporter(QMenu& menu, QDBusConnection bus, QString path);
    ~DBusMenuExporter() override;

    // The interface's methods, as hosts call them. An id is 0 for the menu itself. QtDBus finds
    // the types of a slot's or signal's arguments by the names written here: they carry their
    // namespace.
public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   tellhaven::DBusMenuLayoutItem& layout);
    QList<tellhaven::DBusMenuItemProperties> GetGroupProperties(const QList<int>& ids,
                                                                const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<tellhaven::DBusMenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void LayoutUpdated(uint revision, int parent);
    // Never sent, since every change is told as a new layout; declared for the hosts that look.
    void ItemsPropertiesUpdated(const QList<tellhaven::DBusMenuItemProperties>& updatedProps,
                                const QList<tellhaven::DBusMenuRemovedProperties>& removedProps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // An entry is an action of the menu or of one of its submenus; the menu itself is its own
    // `menuAction()`, id 0. Null for an id not in the menu now.
    QAction* entry(int id);
    // The menu's and every submenu's actions, the menu's own first.
    QList<QAction*> entries() const;
    int idOf(QAction* entry);
    DBusMenuLayoutItem layoutOf(QAction* entry, int depth, const QStringList& propertyNames);
    QVariantMap propertiesOf(QAction* entry, const QStringList& propertyNames) const;
    void handle(QAction* entry, const QString& eventId);
    // Whether the menu changed while its aboutToShow ran.
    bool aboutToShow(QAction* entry);
    void sendUnknownIdError(int id);

    void watch(QMenu& menu);
    void changed();

    QMenu& menu_;
    QDBusConnection bus_;
    QString path_;
    std::map<QAction*, int> ids_;
    int lastId_ = 0;
    QList<QPointer<QMenu>> watched_;
    uint revision_ = 1;
    std::uint64_t changes_ = 0;
    bool updateQueued_ = false;
};

}  // namespace tellhaven
