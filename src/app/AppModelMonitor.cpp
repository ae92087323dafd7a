#include "app/AppModel.h"

#include "app/PanelWindow.h"
#include "platform/Accessibility.h"
#include "platform/Permissions.h"
#include "platform/Preferences.h"
#include "services/AudioMeter.h"
#include "services/CallWatcher.h"
#include "services/Notifier.h"
#include "app/MenuBarController.h"

namespace tellhaven {

namespace {
// Answered recording ticks in a row without a recording that end it.
constexpr int missesToEndRecording = 2;
// Existence checks in a row that found the named recording missing.
constexpr int missesToCloseNaming = 3;
// Shorter recordings are not counted as finished.
constexpr double countedDuration = 5;
}  // namespace

Task<bool> AppModel::tick() {
    accessibilityGranted.set(s_.accessibility.isProcessTrusted(false));
    microphoneGranted.set(s_.permissions.microphone() == PermissionStatus::authorized);
    if (!accessibilityGranted()) {
        menuBar().refresh();
        updatePanelVisibility();
        co_return false;
    }

    const Instant asked = s_.runtime.now();
    std::optional<VoiceMemosAX::Snapshot> snapshot = co_await s_.ax.snapshot();
    bool showsRecording = snapshot && snapshot->isRecording;
    if (snapshot && !showsRecording) lastQuietAsk_ = std::max(lastQuietAsk_, asked);
    if (snapshot && startUnconfirmed_ && !phase().recording()) reportStart(showsRecording);
    if (phase().isIdle() || phase().naming()) {
        // A new recording always wins over naming; the old one keeps its title.
        if (showsRecording) {
            beginRecording(snapshot->title.value_or(QString()));
            sight_ = {snapshot->listed, lastQuietAsk_, s_.runtime.now(), asked, snapshot->isPaused};
        } else if (phase().naming()) {
            co_await checkNamedRecording(snapshot);
        }
    } else if (const Phase::Recording* recording = phase().recording()) {
        Phase::Recording current = *recording;
        if (!snapshot || snapshot->isRecording) {
            // No answer counts as still recording.
            missedTicks_ = 0;
            if (snapshot) {
                sight_.lastSeen = std::max(sight_.lastSeen, asked);
                if (snapshot->listed) sight_.rowsBefore = snapshot->listed;
                sight_.paused = sight_.paused || snapshot->isPaused;
            }
            if (snapshot && snapshot->isPaused != isPaused()) setPaused(snapshot->isPaused);
            // A title the user gives it while it records is the one to find it by when it ends. It
            // may also be another recording that followed unseen: how long it surely lasted is
            // counted from here.
            if (snapshot && snapshot->title && !snapshot->title->isEmpty() && *snapshot->title != current.title) {
                sight_.firstSeen = s_.runtime.now();
                current.title = *snapshot->title;
                phase.set(Phase::recording(current.title, current.since));
            }
        } else {
            ++missedTicks_;
        }
        if (missedTicks_ >= missesToEndRecording) {
            endRecording(current.title, current.since);
        } else if (!isPaused()) {
            checkSilence();
            checkGuards();
        }
        s_.callWatcher.sample();
    }
    menuBar().refresh();
    updatePanelVisibility();
    co_return snapshot.has_value();
}

Task<> AppModel::checkNamedRecording(std::optional<VoiceMemosAX::Snapshot> snapshot) {
    if (!snapshot || !snapshot->isRunning || namingStatus().isBusy()) co_return;
    // A lookup that never saw the list looks again once the recorder answers.
    if (!namingStamp_) {
        startStampLookup();
        co_return;
    }
    std::uint64_t naming = namingSerial_;
    // The task is made apart from the await: g++ 12 ends the life of a temporary argument of a
    // call inside `co_await` too early.
    Task<std::optional<VoiceMemosAX::Presence>> check = s_.ax.recordingExists(phase().naming()->oldTitle, *namingStamp_);
    std::optional<VoiceMemosAX::Presence> presence = co_await std::move(check);
    // An answer about a naming that has ended meanwhile says nothing about the current one, nor
    // one asked before a rename or delete of ours began.
    if (!phase().naming() || namingSerial_ != naming || namingStatus().isBusy()) co_return;
    // A recording the list stopped showing is not taken back: a row that holds its stamp again may
    // be a new recording made in its place, even under the freed title.
    if (presence && presence->alike) {
        // A row that came to look just like it: neither is ever acted on.
        namingLookup_ = VoiceMemosAX::StampLookup::Kind::alike;
        namingStamp_.reset();
        co_return;
    }
    const bool replaced = presence && presence->listed && namingMisses_ > 0;
    if ((presence && !presence->listed) || replaced) {
        ++namingMisses_;
    } else {
        namingMisses_ = 0;  // found, or no usable answer
        if (presence) {
            namingStamp_ = presence->stamp;
            followRetitle(presence->title);
        }
    }
    if (namingMisses_ >= missesToCloseNaming) recordingGone();
}

void AppModel::followRetitle(const QString& title) {
    const Phase::Naming naming = *phase().naming();
    if (title.isEmpty() || title == naming.oldTitle) return;
    phase.set(Phase::naming(title, naming.duration));
    if (exportCandidate_) exportCandidate_->title = title;
}

std::optional<QString> AppModel::namingStampText() const {
    if (!namingStamp_) return std::nullopt;
    return namingStamp_->text;
}

void AppModel::reportStart(bool recording) {
    startUnconfirmed_ = false;
    if (!recording) showNotice("Recording didn't start", 4);
}

void AppModel::beginRecording(const QString& title) {
    if (exportCandidate_) {
        exportCandidate_->stamp = namingStampText();
        startArmedTranscriptExport();
    }
    missedTicks_ = 0;
    startUnconfirmed_ = false;
    clearNotice();
    resetNaming();
    pinnedOpen_ = false;
    isPaused.set(false);
    pausedSince_.reset();
    pausedAccumulated_ = 0;
    alert.set(std::nullopt);
    quietNudged_ = false;
    stoppedAfterSilence_.reset();
    stopNoticeMinutes_.reset();
    nextLengthNudge_ = s_.preferences.doubleValue("nudgeLengthMinutes") * 60;
    s_.startPrompt.hide();
    if (s_.preferences.boolValue("nudgeEnabled") || s_.preferences.boolValue("autoStopEnabled"))
        s_.notifier.requestAuthorizationIfNeeded();
    stopRequestedByUs_ = false;
    s_.callWatcher.reset();
    phase.set(Phase::recording(title, now()));
    spawn(s_.runtime.main(), s_.meter.start());
    applyChrome();
    if (auto w = window()) w->orderFrontRegardless();
    if (s_.preferences.boolValue("voiceMemosForwardOnStart")) bringVoiceMemosForward();
}

void AppModel::setPaused(bool paused) {
    if (paused == isPaused()) return;
    isPaused.set(paused);
    if (paused) {
        pausedSince_ = now();
        s_.meter.stop();
        silenceBounce_ = false;
        dismissAlert();
    } else {
        if (pausedSince_) pausedAccumulated_ += pausedSince_->msecsTo(now()) / 1000.0;
        pausedSince_.reset();
        quietNudged_ = false;
        spawn(s_.runtime.main(), s_.meter.start());
    }
}

void AppModel::endRecording(const QString& title, const QDateTime& since) {
    missedTicks_ = 0;
    // Taken while the phase still says recording, so that a pause still running is left out.
    double duration = elapsed(now());
    isPaused.set(false);
    pausedSince_.reset();
    alert.set(std::nullopt);
    s_.notifier.clear("recording-alert");
    // Posted after the withdrawal above, so that it stays.
    if (stopNoticeMinutes_)
        postNotification("recording-alert", "Recording stopped",
                         "It was quiet for " + QString::number(*stopNoticeMinutes_) +
                             " minutes, so Tellhaven stopped it.",
                         false);
    stopNoticeMinutes_.reset();
    stoppedAfterSilence_.reset();
    s_.meter.stop();
    silenceBounce_ = false;
    updateDock();
    bool callSuspected = !stopRequestedByUs_ && s_.callWatcher.sawClue();
    if (s_.preferences.boolValue("autoExportTranscripts") && !title.isEmpty())
        exportCandidate_ = ExportCandidate{title, since, std::nullopt};
    else
        exportCandidate_.reset();
    if (duration >= countedDuration)
        s_.preferences.increment("recordingsFinished");

    if (s_.preferences.boolValue("namePrompt") && !title.isEmpty()) {
        resetNaming();
        callHint.set(callSuspected);
        ++namingSerial_;
        // It ran at least between the ticks that saw it, unless paused, and at most since the last
        // tick that saw no recording.
        const double seen = toSeconds(sight_.lastSeen - sight_.firstSeen);
        namingStop_ = VoiceMemosAX::Stop{sight_.rowsBefore, sight_.paused ? 0 : std::max(0.0, seen),
                                         toSeconds(s_.runtime.now() - sight_.after)};
        phase.set(Phase::naming(title, duration));
        startStampLookup();
        applyChrome();
        if (s_.preferences.boolValue("voiceMemosForward")) {
            spawn(s_.runtime.main(), forwardThenRefocus());
        } else if (auto w = window()) {
            w->makeKeyAndOrderFront();
        }
        return;
    }

    phase.set(Phase::idle());
    applyChrome();
    startArmedTranscriptExport();
    if (callSuspected) showNotice("A call may have stopped it", 6);
    considerTipPrompt();
    if (s_.preferences.boolValue("voiceMemosForward")) bringVoiceMemosForward();
}

// Looking again after the first lookup ended unanswered, rows may have come and gone unseen.
void AppModel::startStampLookup() {
    if (namingLookupRunning_ || namingLookup_ != VoiceMemosAX::StampLookup::Kind::unanswered) return;
    if (namingLookupStarted_ && namingStop_) namingStop_->late = true;
    namingLookupStarted_ = true;
    namingLookupRunning_ = true;
    spawn(s_.runtime.main(), lookUpStamp(phase().naming()->oldTitle, namingSerial_));
}

Task<> AppModel::lookUpStamp(QString title, std::uint64_t naming) {
    Task<VoiceMemosAX::StampLookup> lookup = s_.ax.stamp(title, namingStop_);  // apart from the await, as above
    const VoiceMemosAX::StampLookup found = co_await std::move(lookup);
    // Kept only for the naming it was looked up for, not a later one that has the same title.
    if (!isNaming(naming)) co_return;
    namingLookupRunning_ = false;
    namingLookup_ = found.kind;
    namingStamp_ = found.stamp;
    // The user may have retitled it in the recorder before the lookup.
    if (found.stamp) followRetitle(found.title);
    // Gone before its naming began: a recording made later could take its freed title, and the
    // title would then be all there is to find this one by. A rename or delete waiting for the
    // lookup says so itself.
    if (found.kind == VoiceMemosAX::StampLookup::Kind::unlisted && !namingStatus().isBusy()) recordingGone();
}

Task<> AppModel::awaitStamp(std::uint64_t naming) {
    if (isNaming(naming) && !namingStamp_) startStampLookup();
    while (isNaming(naming) && namingLookupRunning_) co_await sleepFor(seconds(0.1));
}

Task<> AppModel::forwardThenRefocus() {
    // A launch takes a while, and an activation may too: the pause counts from when the recorder
    // is in front, or the keyboard would come back first and then go to the recorder.
    CallbackAwaiter<bool> inFront([this](std::function<void(bool)> done) {
        bringVoiceMemosForward([done] { done(true); });
    });
    co_await inFront;
    co_await sleepFor(seconds(0.45));
    // Hands the keyboard back to the name field once the recorder has come forward.
    if (!phase().naming()) co_return;
    if (auto w = window()) w->makeKeyAndOrderFront();
}

}  // namespace tellhaven
