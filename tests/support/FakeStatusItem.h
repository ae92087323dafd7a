#pragma once

#include "platform/StatusItem.h"

#include <QMenu>

namespace tellhaven {

// Records what the controller shows; the test clicks it and opens its menu.
class FakeStatusItem final : public StatusItem {
public:
    ~FakeStatusItem() override {
        if (onRemoved) onRemoved();
    }
    void setImage(const QImage& shown) override {
        image = shown;
        ++imageChanges;
    }
    void setToolTip(const QString& text) override {
        toolTip = text;
        ++toolTipChanges;
    }
    void setMenu(QMenu* set) override { menu = set; }
    void popUpMenu(QMenu* shown) override {
        emit shown->aboutToShow();
        poppedUp = shown;
    }
    bool isShown() const override { return shownInTray; }

    // A right click: the menu is built as it is about to show.
    QMenu* rightClick() {
        if (menu) emit menu->aboutToShow();
        return menu;
    }
    void leftClick(bool control = false) { onLeftClick(control); }

    QImage image;
    QString toolTip;
    int imageChanges = 0;
    int toolTipChanges = 0;
    QMenu* menu = nullptr;
    QMenu* poppedUp = nullptr;
    bool shownInTray = true;
    std::function<void()> onRemoved;
};

}  // namespace tellhaven
