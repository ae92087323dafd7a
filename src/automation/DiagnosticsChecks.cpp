/*
 * Builds the self-check results: two checks are made directly, then the recorder's own are fetched
 * from the actor when it runs, and all are published together once they are in.
 */
#include "automation/Diagnostics.h"

#include "automation/VoiceMemosAX.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace tellhaven {

Task<> Diagnostics::runChecks(VoiceMemosAX& ax) {
    // A second request while a run is under way is dropped, not queued.
    if (checking()) co_return;
    checking.set(true);

    std::vector<Check> found;
    const bool trusted = p_.accessibility.isProcessTrusted(false);
    found.push_back({.name = QStringLiteral("Accessibility permission"),
                     .ok = trusted,
                     .detail = trusted ? QStringLiteral("Allowed")
                                       : QStringLiteral("Not allowed: Tellhaven can't control Voice Memos")});
    const bool running = !p_.workspace.runningApplications(VoiceMemosAX::bundleIdentifier).empty();
    found.push_back({.name = QStringLiteral("Voice Memos running"),
                     .ok = running,
                     .detail = running ? QStringLiteral("Yes") : QStringLiteral("No (Tellhaven opens it when needed)")});
    // The recorder's checks are asked for only while it runs; otherwise the run holds just these
    // two.
    if (running) {
        auto onActor = runOn(p_.runtime.actor(), [&ax] { return ax.healthChecks(); });
        for (Check& check : co_await onActor) found.push_back(std::move(check));
    }

    // The results replace the old list in one set, so `checks` never shows a half-finished run;
    // `checking` is cleared after that.
    checks.set(std::move(found));
    checking.set(false);
}

}  // namespace tellhaven
