#include "app/AppModel.h"

#include "app/AlertSound.h"
#include "platform/Preferences.h"
#include "services/AudioMeter.h"
#include "services/DockBouncer.h"
#include "services/Notifier.h"

#include <algorithm>
#include <cmath>

namespace tellhaven {

namespace {
// How long before the silence stop the countdown warns.
constexpr double warningLead = 30;
// A quiet reminder withdraws itself once sound has been heard this recently.
constexpr double quietReminderHeard = 5;
// Sound heard this recently ends a quiet spell, so that the next one may be reminded of again.
constexpr double quietSpellHeard = 10;
}  // namespace

void AppModel::checkSilence() {
    silenceBounce_ = s_.preferences.boolValue("dockBounce") && s_.meter.isListening() &&
                     s_.meter.silentFor() >= s_.preferences.doubleValue("silenceSeconds");
    updateDock();
}

void AppModel::checkGuards() {
    const double silent = s_.meter.isListening() ? s_.meter.silentFor() : 0;
    // After the countdown has stopped this recording, nothing warns or stops it again until sound
    // has been heard: the stop may take a tick or two to be seen, or the recorder may refuse it.
    if (stoppedAfterSilence_) {
        if (silent >= *stoppedAfterSilence_) return;
        stoppedAfterSilence_.reset();
    }

    if (s_.preferences.boolValue("autoStopEnabled") && s_.meter.isListening()) {
        const double limit = s_.preferences.doubleValue("autoStopQuietMinutes") * 60;
        if (alert() && alert()->autoStop()) {
            if (silent < limit - warningLead) {
                dismissAlert();  // sound came back
            } else if (s_.runtime.now() >= countdownEnd_) {
                alert.set(std::nullopt);
                stoppedAfterSilence_ = silent;
                // Told once the stop has ended the recording, never while the recorder records on.
                stopNoticeMinutes_ = static_cast<int>(std::trunc(limit / 60));
                stopRecording();
            }
            return;
        }
        if (silent >= limit - warningLead) {
            const double remaining = std::max(limit - silent, 1.0);
            countdownEnd_ = s_.runtime.now() + seconds(remaining);
            alert.set(RecordingAlert{RecordingAlert::AutoStop{now().addMSecs(std::llround(remaining * 1000))}});
            postNotification("recording-alert", "Stopping the recording",
                             "It's been quiet for a while. Tellhaven will stop it in about " +
                                 QString::number(static_cast<qint64>(std::trunc(remaining))) + " seconds.",
                             true);
            playNudgeSound();
            updateDock();
            return;
        }
    }

    if (!s_.preferences.boolValue("nudgeEnabled")) return;
    if (alert() && alert()->stillRecording() && alert()->stillRecording()->quiet && silent < quietReminderHeard)
        dismissAlert();
    if (alert()) return;  // no new reminder while one is shown
    const double quietLimit = s_.preferences.doubleValue("nudgeQuietMinutes") * 60;
    if (silent < quietSpellHeard) quietNudged_ = false;
    if (quietLimit > 0 && silent >= quietLimit && !quietNudged_) {
        quietNudged_ = true;
        raiseNudge("Quiet for " + spoken(silent), true);
    } else if (nextLengthNudge_ > 0 && elapsed(now()) >= nextLengthNudge_) {
        nextLengthNudge_ += s_.preferences.doubleValue("nudgeLengthMinutes") * 60;
        raiseNudge("Recording for " + spoken(elapsed(now())), false);
    }
}

void AppModel::raiseNudge(const QString& reason, bool quiet) {
    alert.set(RecordingAlert{RecordingAlert::StillRecording{reason, quiet}});
    postNotification("recording-alert", "Still recording?", reason + ". Tap to stop, or keep going.", true);
    playNudgeSound();
    updateDock();
}

void AppModel::playNudgeSound() { s_.alertSound.play(s_.preferences.stringValue("nudgeSound").value_or("psst")); }

void AppModel::dismissAlert() {
    // Keeping a recording through a countdown earns the full quiet time again.
    if (alert() && alert()->autoStop()) s_.meter.resetSilence();
    alert.set(std::nullopt);
    s_.notifier.clear("recording-alert");
    updateDock();
}

void AppModel::dragLayerClicked() {
    if (phase().recording() && alert()) dismissAlert();
}

void AppModel::updateDock() {
    bool wanted = (alert() && s_.preferences.boolValue("bounceWithReminders")) || silenceBounce_;
    if (phase().recording() && !isPaused() && wanted)
        s_.dock.start();
    else
        s_.dock.stop();
}

QString AppModel::spoken(double seconds) {
    if (seconds < 60) return QString::number(static_cast<qint64>(std::trunc(seconds))) + " sec";
    return QString::number(static_cast<qint64>(std::trunc(seconds / 60))) + " min";
}

}  // namespace tellhaven
