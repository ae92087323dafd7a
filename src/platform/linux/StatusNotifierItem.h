#pragma once

#include "platform/StatusItem.h"
#include "platform/linux/StatusNotifierTypes.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QObject>

#include <functional>
#include <memory>

namespace tellhaven {

class DBusMenuExporter;

// The tray icon as an org.kde.StatusNotifierItem, for desktops whose panel hosts them (KDE, XFCE,
// GNOME's AppIndicator). The menu goes on the bus with our own dbusmenu exporter, which a panel
// can read at any moment. The item registers with the panel's StatusNotifierWatcher, and again
// whenever another watcher takes its place. Work a host's call asks for runs after the call is
// answered, so that a slow one never keeps the panel waiting.
class StatusNotifierItem final : public QObject, public StatusItem {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category CONSTANT)
    Q_PROPERTY(QString Id READ id CONSTANT)
    Q_PROPERTY(QString Title READ title CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(int WindowId READ windowId CONSTANT)
    Q_PROPERTY(QString IconName READ noName CONSTANT)
    Q_PROPERTY(QList<StatusNotifierPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName CONSTANT)
    Q_PROPERTY(QList<StatusNotifierPixmap> OverlayIconPixmap READ noPixmaps CONSTANT)
    Q_PROPERTY(QString AttentionIconName READ noName CONSTANT)
    Q_PROPERTY(QList<StatusNotifierPixmap> AttentionIconPixmap READ noPixmaps CONSTANT)
    Q_PROPERTY(QString AttentionMovieName READ noName CONSTANT)
    Q_PROPERTY(StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu CONSTANT)
    Q_PROPERTY(QDBusObjectPath Menu READ menu CONSTANT)
    Q_PROPERTY(QString IconThemePath READ noName CONSTANT)

public:
    explicit StatusNotifierItem(QDBusConnection bus = QDBusConnection::sessionBus());
    ~StatusNotifierItem() override;

    // Whether a panel on `bus` hosts StatusNotifierItems now; waits a second at most for the answer.
    static bool hostRegistered(const QDBusConnection& bus = QDBusConnection::sessionBus());

    void setImage(const QImage& image) override;
    void setToolTip(const QString& text) override;
    void setMenu(QMenu* menu) override;
    void popUpMenu(QMenu* menu) override;
    bool isShown() const override { return registered_ && hostRegistered_; }

    // The interface's methods, as hosts call them.
public slots:
    void Activate(int x, int y);
    // From a host that does not read the exported menu.
    void ContextMenu(int x, int y);
    void SecondaryActivate(int, int) {}
    void Scroll(int, const QString&) {}

signals:
    void NewIcon();
    void NewToolTip();
    // Never sent, since the status and the title never change; declared for the hosts that look.
    void NewStatus(const QString& status);
    void NewTitle();

private slots:
    void readHostRegistered();

private:
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("tellhaven"); }
    QString title() const { return QStringLiteral("Tellhaven"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString noName() const { return {}; }
    QList<StatusNotifierPixmap> iconPixmap() const { return iconPixmap_; }
    QList<StatusNotifierPixmap> noPixmaps() const { return {}; }
    StatusNotifierToolTip toolTip() const;
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

    void registerWithWatcher();
    void watcherChanged(const QString& owner);
    // Runs `work` once the call being answered has been.
    void afterAnswer(std::function<void()> work);

    QDBusConnection bus_;
    QString service_;
    QDBusServiceWatcher watcher_;
    // Answers about a watcher that has since gone are of no use.
    int watcherChanges_ = 0;
    bool registered_ = false;
    bool hostRegistered_ = false;
    QList<StatusNotifierPixmap> iconPixmap_;
    QString toolTip_;
    QMenu* menu_ = nullptr;
    std::unique_ptr<DBusMenuExporter> menuExporter_;
};

}  // namespace tellhaven
