#include "app/AppModel.h"

#include "automation/Diagnostics.h"
#include "app/PanelWindow.h"
#include "platform/AppActivation.h"

namespace tellhaven {

namespace {
constexpr int startPolls = 16;
constexpr double startPollInterval = 0.25;
constexpr int stopPolls = 8;
constexpr double stopPollInterval = 0.3;
constexpr int pausePolls = 6;
constexpr double pausePollInterval = 0.25;
}  // namespace

void AppModel::startRecording() {
    // While naming a start goes ahead: the new recording replaces the naming.
    if (phase().recording() || isStarting()) return;
    if (!accessibilityGranted()) {
        requestAccessibility();
        return;
    }
    isStarting.set(true);
    clearNotice();
    spawn(s_.runtime.main(), startAndFollow());
}

Task<> AppModel::startAndFollow() {
    VoiceMemosAX::Result result = co_await s_.ax.startRecording();
    if (result.kind == VoiceMemosAX::Result::Kind::noAnswer) {
        showNotice(noAnswerText, 4);
        s_.diagnostics.record("Start failed: Voice Memos didn't respond.");
        isStarting.set(false);
        co_return;
    }
    if (result.kind == VoiceMemosAX::Result::Kind::failed) {
        showNotice("Couldn't start recording", 4);
        s_.diagnostics.record("Start failed: " + result.message);
        isStarting.set(false);
        co_return;
    }
    // Ticks of our own, so that the model follows within a few tenths of a second. A recorder that
    // falls silent may well be recording: what it does is told once a tick has its answer.
    bool answered = true;
    for (int poll = 0; poll < startPolls && answered && !phase().recording(); ++poll) {
        answered = co_await tick();
        co_await sleepFor(seconds(startPollInterval));
    }
    isStarting.set(false);
    if (phase().recording()) co_return;
    if (answered)
        showNotice("Recording didn't start", 4);
    else
        startUnconfirmed_ = true;
}

void AppModel::stopRecording() {
    // No check of the phase: the flag only tells the end of the recording that the stop was ours.
    stopRequestedByUs_ = true;
    spawn(s_.runtime.main(), stopAndFollow());
}

Task<> AppModel::stopAndFollow() {
    bool pressed = co_await s_.ax.stopRecording();
    if (!pressed && phase().recording()) showNotice("Couldn't stop. Use Voice Memos.", 4);
    for (int poll = 0; poll < stopPolls && phase().recording(); ++poll) {
        co_await sleepFor(seconds(stopPollInterval));
        (void)co_await tick();
    }
    // The recorder records on: the countdown did not stop it after all.
    if (phase().recording()) stopNoticeMinutes_.reset();
}

void AppModel::togglePause() {
    if (!phase().recording()) return;
    spawn(s_.runtime.main(), pauseAndFollow());
}

Task<> AppModel::pauseAndFollow() {
    if (isPaused())
        co_await s_.ax.resume();
    else
        co_await s_.ax.pause();
    // No early end: the model's pause state changes only when a tick sees the recorder's.
    for (int poll = 0; poll < pausePolls; ++poll) {
        co_await sleepFor(seconds(pausePollInterval));
        (void)co_await tick();
    }
}

void AppModel::toggleRecording() {
    if (phase().recording()) {
        stopRecording();
    } else if (phase().naming()) {
        if (auto w = window()) w->makeKeyAndOrderFront();
    } else {
        startRecording();
    }
}

void AppModel::showNotice(const QString& text, double seconds) {
    cancelNoticeTimer();
    notice.set(text);
    noticeTask_ = spawn(s_.runtime.main(), noticeTimer(seconds));
}

void AppModel::clearNotice() {
    cancelNoticeTimer();
    notice.set(std::nullopt);
}

void AppModel::cancelNoticeTimer() {
    if (noticeTask_) noticeTask_->cancel();
    noticeTask_.reset();
}

Task<> AppModel::noticeTimer(double secs) {
    co_await sleepFor(seconds(secs));
    // A cancelled timer belongs to a notice that has been replaced or cleared.
    bool cancelled = co_await currentTaskCancelled();
    if (!cancelled) notice.set(std::nullopt);
}

void AppModel::showMainWindow(bool activate, bool takeKeyboard) {
    auto w = window();
    if (!w) return;
    if (activate) {
        pinnedOpen_ = true;
        s_.activation.activate();
        w->makeKeyAndOrderFront();
    } else if (takeKeyboard) {
        w->makeKeyAndOrderFront();
    } else {
        w->orderFrontRegardless();
    }
}

}  // namespace tellhaven
