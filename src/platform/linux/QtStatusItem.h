#pragma once

#include "platform/StatusItem.h"

#include <QSystemTrayIcon>

namespace tellhaven {

// The tray icon Qt offers in the X11 system tray (XEmbed), for desktops without a
// StatusNotifierItem host.
class QtStatusItem final : public StatusItem {
public:
    QtStatusItem();

    void setImage(const QImage& image) override;
    void setToolTip(const QString& text) override;
    void setMenu(QMenu* menu) override;
    void popUpMenu(QMenu* menu) override;
    bool isShown() const override;

    QSystemTrayIcon& icon() { return icon_; }

private:
    QSystemTrayIcon icon_;
};

}  // namespace tellhaven
