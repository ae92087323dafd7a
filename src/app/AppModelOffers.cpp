#include "app/AppModel.h"

#include "app/AppLinks.h"
#include "platform/Preferences.h"
#include "platform/Workspace.h"

namespace tellhaven {

namespace {
// The tip card asks only users who have finished more recordings than this.
constexpr int recordingsBeforeTip = 24;
constexpr double tipDelay = 2.5;
}  // namespace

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
    if (s_.preferences.intValue("recordingsFinished") <= recordingsBeforeTip) return;
    if (s_.preferences.boolValue("tipPromptShown")) return;
    const std::optional<QUrl>& page = AppLinks::tip();
    if (!page) return;
    spawn(s_.runtime.main(), showTipPrompt(this, aliveToken(), *page));
}

// Not through `offer`: the tip card needs no Accessibility permission.
Task<> AppModel::showTipPrompt(AppModel* model, std::weak_ptr<int> alive, QUrl page) {
    co_await sleepFor(seconds(tipDelay));
    if (alive.expired()) co_return;
    Services& s = model->s_;
    // A recording begun meanwhile wins; the next finished one tries again.
    if (!model->phase().isIdle() || model->isStarting() || s.preferences.boolValue("tipPromptShown")) co_return;
    // Set before the card shows, so that it never comes back.
    s.preferences.setValue("tipPromptShown", true);
    s.startPrompt.show({"heart.fill", "Enjoying Tellhaven?",
                        "It's free. If it's saved you time, you can leave a tip. No pressure.",
                        StartPromptController::Never{"tip", ""}, "Leave a Tip", "Don't ask again"},
                       [&workspace = s.workspace, page] { workspace.openURL(page); },
                       [](const QString&) {});
}

}  // namespace tellhaven
