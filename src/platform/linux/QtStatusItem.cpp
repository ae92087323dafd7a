#include "platform/linux/QtStatusItem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace tellhaven {

QtStatusItem::QtStatusItem() {
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && onLeftClick)
            onLeftClick(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    });
}

// Shown with its first picture: a tray item without one is refused.
void QtStatusItem::setImage(const QImage& image) {
    icon_.setIcon(QIcon(QPixmap::fromImage(image)));
    if (!icon_.isVisible()) icon_.show();
}

void QtStatusItem::setToolTip(const QString& text) { icon_.setToolTip(text); }

void QtStatusItem::setMenu(QMenu* menu) { icon_.setContextMenu(menu); }

void QtStatusItem::popUpMenu(QMenu* menu) { menu->popup(QCursor::pos()); }

// Asked of the X server each time: a tray that goes away takes the icon with it.
bool QtStatusItem::isShown() const { return icon_.isVisible() && QSystemTrayIcon::isSystemTrayAvailable(); }

}  // namespace tellhaven
