/*
 * Owns the single settings window, which is built on the first show and then kept, and opens it
 * whenever a settings scroll request appears. The window is a top-level QWidget wrapping a
 * SettingsView. It is placed at the saved position when FrameAutosave finds one for the current
 * screen areas, and otherwise centred on the first area. The look is applied on every show and on
 * each preferences change once the window exists. shared() dereferences whatever setShared last
 * stored.
 */
#include "shell/SettingsWindowController.h"

#include "app/AppModel.h"
#include "app/Prefs.h"
#include "panels/FrameAutosave.h"
#include "platform/Preferences.h"
#include "shell/SettingsView.h"
#include "shell/WindowLook.h"

#include <QVBoxLayout>
#include <QWidget>

namespace tellhaven {

namespace {

// Null until setShared runs; shared() does not check it.
SettingsWindowController* sharedInstance = nullptr;

}  // namespace

SettingsWindowController& SettingsWindowController::shared() { return *sharedInstance; }

void SettingsWindowController::setShared(SettingsWindowController* instance) { sharedInstance = instance; }

SettingsWindowController::SettingsWindowController(SettingsServices services, std::function<QList<QRect>()> screens)
    : s_(services), screens_(std::move(screens)) {
    // The look follows the preference at once, as every other window's does.
    preferencesObservation_ = s_.preferences.observe([this] { applyAppearance(); });
    // A request made where the window cannot be reached, as on the recorder's caption, opens it.
    requestObservation_ = s_.model.settingsScrollRequest.observe([this] {
        // Only a present request opens the window; clearing it after a scroll notifies this
        // observer too, and then nothing happens.
        if (s_.model.settingsScrollRequest()) show();
    });
}

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::create() {
    window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                                     Qt::WindowMinimizeButtonHint);
    window_->setWindowTitle("Tellhaven Settings");
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new SettingsView(s_, window_.get());
    layout->addWidget(view_);
    // The same 480 by 600 as the view, so the window cannot be resized.
    window_->setFixedSize(480, 600);
    const QList<QRect> areas = screens_();
    if (auto saved = FrameAutosave::savedFrame(s_.preferences, autosaveName, areas)) {
        // Only the saved top-left is used; the size stays the fixed one.
        window_->setGeometry(QRect(saved->topLeft(), window_->size()));
    } else if (!areas.isEmpty()) {
        QRect frame(QPoint(), window_->size());
        // The first area from screens_ is used; with no areas, the window keeps its default place.
        frame.moveCenter(areas.first().center());
        window_->setGeometry(frame);
    }
    new FrameAutosave(*window_, s_.preferences, autosaveName);  // the window owns it
}

void SettingsWindowController::show() {
    // Built once; a closed window is shown again, not rebuilt.
    if (!window_) create();
    // Applied before show, so the window appears in the current look.
    applyAppearance();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SettingsWindowController::applyAppearance() {
    if (window_) applyLook(*window_, Prefs::colorScheme(s_.preferences));
}

}  // namespace tellhaven
