#include "panels/RecorderPanelController.h"

#include "app/AppModel.h"
#include "app/Prefs.h"
#include "panels/FrameAutosave.h"
#include "panels/RecorderPanel.h"
#include "panels/RecorderWindowView.h"

#include <QGuiApplication>
#include <QScreen>

namespace tellhaven {

namespace {

QList<QRect> availableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
    return areas;
}

// Where a panel with no saved frame first stands: its top-left corner 320 points left of the
// area's right edge, so 20 in from it, and 40 below its top.
QPoint defaultTopLeft(const QRect& availableArea) {
    return {availableArea.x() + availableArea.width() - 320, availableArea.y() + 40};
}

}  // namespace

// In the order the rest of the launch relies on: the model's first chrome pass runs on the placed
// panel before the defaults are registered, and it is shown only after that.
RecorderPanelController::RecorderPanelController(AppModel& model, Preferences& preferences, Runtime& runtime,
                                                 FrameClock& frames, const WindowCompositing& compositing,
                                                 WindowDesktops& desktops, std::function<void(QMenu&)> menuTail)
    : panel_(std::make_shared<RecorderPanel>(compositing, desktops, [&model] { model.activateFromPanelClick(); })) {
    panel_->setWindowTitle("Tellhaven");
    auto* view = new RecorderWindowView(model, preferences, runtime, frames);
    view->setMenuTail(std::move(menuTail));
    panel_->setContent(view);

    if (const auto saved = FrameAutosave::savedFrame(preferences, frameName, availableAreas()))
        panel_->setGeometry(*saved);
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        panel_->move(defaultTopLeft(screen->availableGeometry()));
    new FrameAutosave(*panel_, preferences, frameName);

    model.adopt(panel_);
    Prefs::registerDefaults(preferences);
    if (!model.panelShouldBeHidden()) panel_->orderFrontRegardless();
}

RecorderPanelController::~RecorderPanelController() = default;

}  // namespace tellhaven
