/*
 * Models the recorder's process and window. open() fails at once if the recorder is not installed.
 * Otherwise, after the launch delay it starts the process and reports the outcome through
 * afterUnlock(), so the completion runs outside the lock; the window follows after a second delay,
 * but only for the same process. quit() finishes any running recording and clears the view state,
 * while closeWindow() only closes the window and ends editing.
 */
#include "platform/standin/StandInRecorder.h"

namespace tellhaven {

namespace {
// Each launch takes the next pid, so delayed jobs that captured a pid can tell that the process
// was restarted.
constexpr std::int64_t firstPid = 4242;
}

bool StandInRecorder::isInstalled() const {
    std::lock_guard lock(mutex_);
    return !faults_.notInstalled;
}

bool StandInRecorder::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::int64_t StandInRecorder::pid() const {
    std::lock_guard lock(mutex_);
    return running_ ? pid_ : 0;
}

int StandInRecorder::windowCount() const {
    std::lock_guard lock(mutex_);
    return windowOpen_ ? 1 : 0;
}

bool StandInRecorder::isFrontmost() const {
    std::lock_guard lock(mutex_);
    return frontmost_;
}

void StandInRecorder::setFrontmost(bool frontmost) {
    // Only a running process can be frontmost.
    change([&] { frontmost_ = frontmost && running_; });
}

void StandInRecorder::setFullScreen(bool fullScreen) {
    change([&] { fullScreen_ = fullScreen; });
}

void StandInRecorder::open(bool activate, std::function<void(std::optional<QString>)> completion) {
    auto finish = [this, completion = std::move(completion)](std::optional<QString> error) {
        // The completion is queued to run after the lock is released by whichever change() runs
        // this step.
        if (completion) afterUnlock([completion, error] { completion(error); });
    };
    change([&] {
        if (faults_.notInstalled) {
            finish(QString("The application “Voice Memos” can’t be found."));
            return;
        }
        later(delays_.launch, [this, activate, finish] {
            // The fault is checked again when the launch delay ends, since setFaults may have run
            // in between.
            if (faults_.notInstalled) {
                finish(QString("The application “Voice Memos” can’t be opened."));
                return;
            }
            if (!running_) startProcess();
            if (activate) frontmost_ = true;
            finish(std::nullopt);
            if (windowOpen_) return;
            // Capturing the pid keeps a quit, or a quit and relaunch, during the window delay from
            // opening a window for the wrong process.
            later(delays_.windowOpen, [this, pid = pid_] {
                if (running_ && pid_ == pid && !windowOpen_) openWindow();
            });
        });
    });
}

void StandInRecorder::startProcess() {
    running_ = true;
    // The first launch gets 4242, the second 4243.
    pid_ = firstPid + launches_++;
}

void StandInRecorder::openWindow() {
    windowOpen_ = true;
    ++windowGeneration_;
    windowOpenedAt_ = runtime_.now();
}

void StandInRecorder::closeWindow() {
    change([&] {
        if (!windowOpen_) return;
        windowOpen_ = false;
        // The process keeps running, and shown_ and the selection stay.
        endEditing();
    });
}

void StandInRecorder::quit() {
    change([&] {
        if (!running_) return;
        // The running recording is stopped first, so it joins the list before the state is
        // cleared.
        if (ongoing_) stopRecording();
        starting_ = stopping_ = false;
        windowOpen_ = false;
        running_ = false;
        frontmost_ = false;
        fullScreen_ = false;
        endEditing();
        selected_.clear();
        shown_.reset();
        transcriptOpen_ = false;
    });
}

}  // namespace tellhaven

