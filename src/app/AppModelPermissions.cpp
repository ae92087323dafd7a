#include "app/AppModel.h"

#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace tellhaven {

void AppModel::requestAccessibility() {
    // The answer is not used: the next tick reads the permission afresh.
    s_.accessibility.isProcessTrusted(true);
}

void AppModel::launchVoiceMemosIfNeeded() {
    if (!s_.workspace.runningApplications(VoiceMemosAX::bundleIdentifier).empty()) return;
    auto location = s_.workspace.urlForApplication(VoiceMemosAX::bundleIdentifier);
    if (!location) return;
    s_.workspace.openApplication(*location, false, [](std::optional<QString>) {});
}

void AppModel::bringVoiceMemosForward() {
    auto location = s_.workspace.urlForApplication(VoiceMemosAX::bundleIdentifier);
    if (!location) return;
    s_.workspace.openApplication(*location, true, [](std::optional<QString>) {});
}

}  // namespace tellhaven
