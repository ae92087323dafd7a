#include "automation/VoiceMemosAX.h"

namespace tellhaven {

namespace {

constexpr int deleteChecks = 12;
constexpr double checkPause = 0.25;

}  // namespace

Task<VoiceMemosAX::Result> VoiceMemosAX::deleteRecording(QString old, std::optional<Stamp> stamp) {
    co_return co_await runOn(p_.runtime.actor(), deleteOnActor(std::move(old), std::move(stamp)));
}

// Delete cannot be undone: it is pressed only on a scan that proves the target shown, made in the
// same step, and success means the list seen with exactly that row gone.
Task<VoiceMemosAX::Result> VoiceMemosAX::deleteOnActor(QString old, std::optional<Stamp> stamp) {
    Target target{old, stamp};
    if (isGone(target)) co_return Result::gone();
    Search search = newSearch();
    const auto shown = co_await waitForTarget(target, search);
    if (co_await currentTaskCancelled()) co_return withdrawn();
    if (!shown) co_return notShown(target, search);
    if (!shown->deleteButton) {
        note(QStringLiteral("Delete: the Delete button wasn't found"));
        co_return Result::failed(QStringLiteral("Couldn't find Voice Memos' Delete button."));
    }
    const std::size_t row = *rowOf(*shown, target);
    if (!press(*shown->deleteButton))
        co_return Result::failed(QStringLiteral("Voice Memos didn't accept the Delete press."));

    const Instant end = checksEnd(deleteChecks);
    bool unanswered = false;
    for (int check = 1; check <= deleteChecks && p_.runtime.now() < end; ++check) {
        co_await sleepFor(seconds(checkPause));
        const auto after = scanAll();
        unanswered = !after;
        if (!after) continue;
        switch (deletionIn(*shown, row, *after, target)) {
        case Deletion::done: co_return Result::ok();
        case Deletion::othersChanged:
            note(QStringLiteral("Delete: other recordings changed in Voice Memos meanwhile"));
            co_return Result::failed(QStringLiteral("Other recordings changed in Voice Memos during the delete."));
        case Deletion::stillShown: break;
        }
    }
    // A recorder that quit or went silent after the press may well have deleted it.
    if (unanswered) co_return Result::noAnswer();
    co_return Result::failed(QStringLiteral("Voice Memos still shows the recording."));
}

}  // namespace tellhaven
