#include "app/AppModel.h"

#include "automation/Diagnostics.h"

namespace tellhaven {

namespace {
// How long a failure text stays before the name field is editable again.
constexpr double failureShown = 4;
}  // namespace

void AppModel::submitName() {
    const Phase::Naming* naming = phase().naming();
    if (!naming || namingStatus().isBusy()) return;
    const QString name = nameText().trimmed();
    if (name.isEmpty()) return;
    namingStatus.set(NamingStatus::saving());
    confirmingDelete.set(false);
    namingAction_ = spawn(s_.runtime.main(), saveName(name, namingSerial_));
}

void AppModel::skipNaming() {
    // A click queued before a new recording began must not end that recording in the model.
    if (!phase().naming() || namingStatus().isBusy()) return;
    finishNaming();
}

void AppModel::deleteRecording() {
    const Phase::Naming* naming = phase().naming();
    if (!naming || namingStatus().isBusy()) return;
    if (!confirmingDelete()) {
        confirmingDelete.set(true);
        return;
    }
    namingStatus.set(NamingStatus::deleting());
    namingAction_ = spawn(s_.runtime.main(), deleteNamed(namingSerial_));
}

// Answers are applied only to the naming they were asked for: a new recording may have begun and
// ended meanwhile, even under the same title.
// The recording is what its stamp, found as it stopped, says; never a row found later by title
// alone. Its title is read when the call is made: the user may have retitled it.
Task<> AppModel::saveName(QString name, std::uint64_t naming) {
    co_await awaitStamp(naming);
    if (!isNaming(naming)) co_return;
    if (!namingStamp_) {
        notIdentified();
        co_return;
    }
    Task<VoiceMemosAX::Result> rename = s_.ax.rename(phase().naming()->oldTitle, name, namingStamp_);
    const VoiceMemosAX::Result result = co_await std::move(rename);
    if (!isNaming(naming)) co_return;
    if (result.kind != VoiceMemosAX::Result::Kind::ok) {
        namingNotDone(result, "Rename didn't work");
        co_return;
    }
    if (exportCandidate_) exportCandidate_->title = name;
    finishNaming();
}

Task<> AppModel::deleteNamed(std::uint64_t naming) {
    co_await awaitStamp(naming);
    if (!isNaming(naming)) co_return;
    if (!namingStamp_) {
        notIdentified();
        co_return;
    }
    Task<VoiceMemosAX::Result> removal = s_.ax.deleteRecording(phase().naming()->oldTitle, namingStamp_);
    const VoiceMemosAX::Result result = co_await std::move(removal);
    if (!isNaming(naming)) co_return;
    if (result.kind != VoiceMemosAX::Result::Kind::ok) {
        namingNotDone(result, "Couldn't delete it");
        co_return;
    }
    exportCandidate_.reset();
    finishNaming();
}

void AppModel::notIdentified() {
    using Kind = VoiceMemosAX::StampLookup::Kind;
    switch (namingLookup_) {
    case Kind::unlisted: return namingNotDone(VoiceMemosAX::Result::gone(), {});
    case Kind::unanswered: return namingNotDone(VoiceMemosAX::Result::noAnswer(), {});
    case Kind::alike: return namingNotDone(VoiceMemosAX::Result::alike(), {});
    case Kind::unknown:
    case Kind::stamp: break;
    }
    namingNotDone(VoiceMemosAX::Result::notFound(), {});
}

void AppModel::namingNotDone(const VoiceMemosAX::Result& result, const QString& failedText) {
    switch (result.kind) {
    case VoiceMemosAX::Result::Kind::gone:
        recordingGone();
        return;
    case VoiceMemosAX::Result::Kind::notFound:
        // A delete that did not happen must be confirmed afresh; a rename never leaves it armed.
        confirmingDelete.set(false);
        failNaming("Couldn't find it in Voice Memos", std::nullopt);
        return;
    case VoiceMemosAX::Result::Kind::failed:
        confirmingDelete.set(false);
        failNaming(failedText, result.message);
        return;
    case VoiceMemosAX::Result::Kind::noAnswer:
        confirmingDelete.set(false);
        failNaming(noAnswerText, std::nullopt);
        return;
    case VoiceMemosAX::Result::Kind::alike:
        // From now on nothing tells it from the other row: neither is ever acted on.
        namingLookup_ = VoiceMemosAX::StampLookup::Kind::alike;
        namingStamp_.reset();
        confirmingDelete.set(false);
        failNaming(alikeText, QString(alikeDetail));
        return;
    case VoiceMemosAX::Result::Kind::ok:
        return;
    }
}

void AppModel::failNaming(const QString& message, const std::optional<QString>& detail) {
    namingStatus.set(NamingStatus::failed(message));
    if (detail) s_.diagnostics.record("Naming problem: " + *detail);
    spawn(s_.runtime.main(), revertFailure(message));
}

Task<> AppModel::revertFailure(QString message) {
    co_await sleepFor(seconds(failureShown));
    // Compared by text alone, so a later failure with the same text goes back with this one.
    if (namingStatus() == NamingStatus::failed(message)) namingStatus.set(NamingStatus::editing());
}

void AppModel::resetNaming() {
    if (namingAction_) namingAction_->cancel();
    namingAction_.reset();
    namingStamp_.reset();
    namingStop_.reset();
    namingLookup_ = VoiceMemosAX::StampLookup::Kind::unanswered;
    namingLookupRunning_ = false;
    namingLookupStarted_ = false;
    namingMisses_ = 0;
    callHint.set(false);
    nameText.set(QString());
    namingStatus.set(NamingStatus::editing());
    confirmingDelete.set(false);
}

void AppModel::finishNaming() {
    // Without a stamp the export matches the recording by its title alone.
    if (exportCandidate_) exportCandidate_->stamp = namingStampText();
    phase.set(Phase::idle());
    resetNaming();
    applyChrome();
    startArmedTranscriptExport();
    considerTipPrompt();
}

void AppModel::recordingGone() {
    exportCandidate_.reset();
    finishNaming();
    showNotice("Deleted in Voice Memos", 4);
    s_.diagnostics.record("Naming closed: the recording is no longer in Voice Memos' list");
}

}  // namespace tellhaven
