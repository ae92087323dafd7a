/*
 * Defers launch work to the main executor: `finishLaunching` builds the recorder panel from the
 * shared model, starts the model, then opens the welcome window when `welcomeSeen` is unset.
 */
#include "app/AppDelegate.h"

#include "app/AppModel.h"
#include "platform/Preferences.h"
#include "runtime/Runtime.h"

namespace tellhaven {

AppDelegate::AppDelegate(Parts parts) : parts_(std::move(parts)) {}

void AppDelegate::applicationDidFinishLaunching() {
    parts_.runtime.main().post([this] { finishLaunching(); });
}

void AppDelegate::finishLaunching() {
    AppModel* model = AppModel::shared();
    // With no shared model installed, the launch work does nothing and no panel is built.
    if (!model) return;
    recorderPanel_ = parts_.makeRecorderPanel(*model);
    model->start();
    if (!parts_.preferences.boolValue("welcomeSeen") && parts_.showWelcome) parts_.showWelcome();
}

bool AppDelegate::applicationShouldHandleReopen() {
    parts_.runtime.main().post([] {
        if (AppModel* model = AppModel::shared()) model->showMainWindow(true, false);
    });
    return false;
}

}  // namespace tellhaven
