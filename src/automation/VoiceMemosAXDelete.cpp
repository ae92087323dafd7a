#include "automation/VoiceMemosAX.h"

namespace tellhaven {

namespace {

constexpr int deleteChecks = 12;
constexpr double checkPause = 0.25;

}  // namespace

Task<VoiceMemosAX::Result> VoiceMemosAX::deleteRecording(QString old, std::optional<QString> stamp) {
    co_return co_await runOn(p_.runtime.actor(), deleteOnActor(std::move(old), std::move(stamp)));
}

// Delete cannot be undone, so with a stamp known only a scan that ties the field to the stamp
// counts, and success means the list no longer holds it; a check that cannot tell is no success.
Task<VoiceMemosAX::Result> VoiceMemosAX::deleteOnActor(QString old, std::optional<QString> stamp) {
    if (isGone(stamp)) co_return Result::gone();
    const Proof proof = stamp ? Proof::stamp : Proof::titleOrStamp;
    const auto target = co_await waitForTarget(old, stamp, proof);
    if (!target) co_return isGone(stamp) ? Result::gone() : Result::notFound();
    if (!target->deleteButton) {
        note(QStringLiteral("Delete: the Delete button wasn't found"));
        co_return Result::failed(QStringLiteral("Couldn't find Voice Memos' Delete button."));
    }
    if (!press(*target->deleteButton))
        co_return Result::failed(QStringLiteral("Voice Memos didn't accept the Delete press."));

    for (int check = 1; check <= deleteChecks; ++check) {
        co_await sleepFor(seconds(checkPause));
        if (isDeleted(scanAll(), *target, old, stamp)) co_return Result::ok();
    }
    co_return Result::failed(QStringLiteral("Voice Memos still shows the recording."));
}

// With a stamp, the list must be seen without it, or with one row fewer holding it: recordings made
// in the same minute share a stamp. The list emptied by deleting its last recording reads like no
// list at all; then the recording's own row, which the stamp tied the target to and which the
// recorder no longer knows, tells.
bool VoiceMemosAX::isDeleted(const std::optional<Scan>& scan, const Scan& target, const QString& old,
                             const std::optional<QString>& stamp) {
    if (!scan) return false;
    if (!stamp) return !isTarget(*scan, old, stamp, Proof::titleOrStamp);
    if (const auto listed = listsStamp(scan, *stamp))
        return !*listed || rowsHolding(scan->rows, *stamp) < rowsHolding(target.rows, *stamp);
    AXValue ignored;
    return scan->windowCount > 0 && target.topRowElement &&
           p_.accessibility.copyAttributeValue(*target.topRowElement, QStringLiteral("AXRole"), ignored) ==
               AXError::invalidElement;
}

}  // namespace tellhaven
