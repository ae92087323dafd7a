#include "app/AppModel.h"

#include "platform/Preferences.h"

namespace tellhaven {

StartPromptController::Prompt AppModel::callPrompt(const MicWatcher::Source& source) {
    return {"mic.fill",
            source.name + " is using your microphone",
            "Record this call with Voice Memos? Get everyone's OK first.",
            StartPromptController::Never{source.bundleID, source.name},
            "Record",
            std::nullopt};
}

StartPromptController::Prompt AppModel::meetingPrompt(const CalendarWatcher::Meeting& meeting) {
    return {"calendar",
            meeting.title,
            "This meeting is starting. Record it? Get everyone's OK first.",
            std::nullopt,
            "Record",
            std::nullopt};
}

void AppModel::offer(const StartPromptController::Prompt& prompt) {
    // Dropped, not queued: an offer is about this moment.
    if (!phase().isIdle() || isStarting() || !accessibilityGranted()) return;
    s_.startPrompt.show(
        prompt,
        [this, alive = aliveToken()] {
            if (!alive.expired()) startRecording();
        },
        [&preferences = s_.preferences](const QString& identifier) {
            QStringList never = preferences.stringListValue("neverPromptApps");
            if (!never.contains(identifier)) never << identifier;
            preferences.setValue("neverPromptApps", never);
        });
}

void AppModel::considerTipPrompt() {
    // The tip card is not part of this build yet.
}

}  // namespace tellhaven
