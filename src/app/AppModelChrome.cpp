#include "app/AppModel.h"

#include "panels/PanelWindow.h"
#include "platform/Preferences.h"

namespace tellhaven {

void AppModel::adopt(std::weak_ptr<PanelWindow> panel) {
    if (auto current = window(); current && current == panel.lock()) return;
    window_ = std::move(panel);
    applyChrome();
}

void AppModel::applyChrome() {
    if (!window()) return;
    updatePanelVisibility();
}

bool AppModel::panelShouldBeHidden() const {
    return s_.preferences.boolValue("hideWhenIdle") && phase().isIdle() && !isStarting() && !pinnedOpen_;
}

void AppModel::updatePanelVisibility() {
    auto w = window();
    if (!w) return;
    bool hidden = panelShouldBeHidden();
    if (hidden && w->isVisible())
        w->orderOut();
    else if (!hidden && !w->isVisible())
        w->orderFrontRegardless();
}

}  // namespace tellhaven
