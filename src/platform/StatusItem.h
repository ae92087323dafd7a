#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QMenu;

namespace tellhaven {

// An icon in the desktop's tray (a StatusNotifierItem where the desktop has one). It shows an
// image and a tool tip; a right click opens its menu; a left click is reported.
class StatusItem {
public:
    virtual ~StatusItem() = default;
    virtual void setImage(const QImage& image) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // Opened by a right click; it emits `aboutToShow` first. The item does not own it.
    virtual void setMenu(QMenu* menu) = 0;
    // Opens `menu` at the pointer.
    virtual void popUpMenu(QMenu* menu) = 0;
    // A tray on the desktop shows the item now: a host has taken it in.
    virtual bool isShown() const = 0;
    // A left click; `control` when the Control key was held.
    std::function<void(bool control)> onLeftClick;
};

}  // namespace tellhaven
