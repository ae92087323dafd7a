/*
 * Runs the recording lifecycle. Record and Done presses take effect after their delays, and the
 * starting_ and stopping_ flags swallow repeat presses made meanwhile. A running recording
 * measures its time on the runtime clock, minus the time spent paused. On stopping, its duration
 * text is fixed and it becomes the newest, selected and shown recording.
 */
#include "platform/standin/StandInRecorder.h"

#include <QLocale>

#include <chrono>

namespace tellhaven {

// Fractions of a second are dropped: 3725 seconds give "1:02:05", and 65 seconds give "1:05".
QString StandInRecorder::durationText(Duration d) {
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    const auto h = total / 3600, m = total / 60 % 60, s = total % 60;
    if (h > 0) return QString("%1:%2:%3").arg(h).arg(m, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0'));
    return QString("%1:%2").arg(m).arg(s, 2, 10, QChar('0'));
}

// The ongoing recording's running time, else the shown recording's length.
QString StandInRecorder::elapsedText() const {
    // When paused, the end point is the pause, so the time shown stops moving.
    if (ongoing_)
        return durationText(ongoing_->pausedAt.value_or(runtime_.now()) - ongoing_->startedAt - ongoing_->pausedFor);
    const auto* shown = shown_ ? find(*shown_) : nullptr;
    return shown ? shown->duration : QString();
}

void StandInRecorder::record() {
    change([&] { pressRecord(); });
}

void StandInRecorder::done() {
    change([&] { pressDone(); });
}

void StandInRecorder::pause() {
    change([&] { setPaused(true); });
}

void StandInRecorder::resume() {
    change([&] { setPaused(false); });
}

// A press while the recorder is still following an earlier one changes nothing.
void StandInRecorder::pressRecord() {
    if (!running_ || ongoing_ || starting_) return;
    starting_ = true;
    // starting_ is cleared either way; the captured pid keeps a quit and relaunch during the delay
    // from starting a recording.
    later(delays_.record, [this, pid = pid_] {
        starting_ = false;
        if (running_ && pid_ == pid && !ongoing_) startRecording();
    });
}

void StandInRecorder::pressDone() {
    if (!ongoing_ || stopping_) return;
    stopping_ = true;
    // The captured serial keeps a late Done from stopping a different, newer recording.
    later(delays_.done, [this, serial = ongoing_->recording.serial] {
        stopping_ = false;
        if (ongoing_ && ongoing_->recording.serial == serial) stopRecording();
    });
}

void StandInRecorder::setPaused(bool paused) {
    // Pausing when already paused, or resuming when running, does nothing. A recording paused at
    // 10 s and resumed at 14 s adds 4 s to pausedFor.
    if (!ongoing_ || ongoing_->pausedAt.has_value() == paused) return;
    if (paused) {
        ongoing_->pausedAt = runtime_.now();
    } else {
        ongoing_->pausedFor += runtime_.now() - *ongoing_->pausedAt;
        ongoing_->pausedAt.reset();
    }
}

void StandInRecorder::startRecording() {
    endEditing();
    // The C locale keeps month names independent of the system language; the date uses wall time,
    // while durations use the runtime clock.
    const auto dateText = QLocale::c().toString(runtime_.wallNow(), "d MMM yyyy 'at' HH:mm");
    ongoing_.emplace();
    // The serial is fixed at the start and is kept when the recording joins the list.
    ongoing_->recording = Recording{nextSerial_++, nextTitle(), dateText, {}, std::nullopt};
    ongoing_->startedAt = runtime_.now();
}

// The finished recording becomes the newest row, selected and shown.
void StandInRecorder::stopRecording() {
    endEditing();
    Ongoing finished = std::move(*ongoing_);
    ongoing_.reset();
    // A recording stopped while paused ends at its pause.
    const Instant end = finished.pausedAt.value_or(runtime_.now());
    finished.recording.duration = durationText(end - finished.startedAt - finished.pausedFor);
    const auto serial = finished.recording.serial;
    insertNewest(std::move(finished.recording));
    selected_ = {serial};
    shown_ = serial;
}

// "New Recording", then "New Recording 2" and so on: the first title no recording has.
QString StandInRecorder::nextTitle() const {
    auto taken = [this](const QString& title) {
        for (const auto& recording : recordings_)
            if (recording.title == title) return true;
        return false;
    };
    const QString base = "New Recording";
    if (!taken(base)) return base;
    // With "New Recording" and "New Recording 2" taken, this yields "New Recording 3".
    for (int n = 2;; ++n)
        if (!taken(QString("%1 %2").arg(base).arg(n))) return QString("%1 %2").arg(base).arg(n);
}

}  // namespace tellhaven
