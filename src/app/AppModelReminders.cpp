#include "app/AppModel.h"

#include "platform/Preferences.h"
#include "services/AudioMeter.h"
#include "services/DockBouncer.h"
#include "services/Notifier.h"

namespace tellhaven {

void AppModel::checkSilence() {
    silenceBounce_ = s_.preferences.boolValue("dockBounce") && s_.meter.isListening() &&
                     s_.meter.silentFor() >= s_.preferences.doubleValue("silenceSeconds");
    updateDock();
}

void AppModel::checkGuards() {
    // Reminders and the silence stop are not part of this build yet.
}

void AppModel::dismissAlert() {
    // Keeping a recording through a countdown earns the full quiet time again.
    if (alert() && alert()->autoStop()) s_.meter.resetSilence();
    alert.set(std::nullopt);
    s_.notifier.clear("recording-alert");
    updateDock();
}

void AppModel::updateDock() {
    bool wanted = (alert() && s_.preferences.boolValue("bounceWithReminders")) || silenceBounce_;
    if (phase().recording() && !isPaused() && wanted)
        s_.dock.start();
    else
        s_.dock.stop();
}

}  // namespace tellhaven
