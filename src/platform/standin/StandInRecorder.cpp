/*
 * Holds the recorder's recordings, row numbering, selection and observers behind one mutex. Each
 * mutating public call goes through change(), which runs its body under the lock, moves the
 * generation on, then runs the jobs queued with afterUnlock() outside the lock, and finally calls
 * every observer. Recordings sit newest first in a std::list, and bySerial_ keeps each one's
 * iterator, which stays valid while other elements are inserted or erased. Delayed work goes
 * through later(), whose job runs through change() only while alive_ still exists.
 */
#include "platform/standin/StandInRecorder.h"

#include <utility>

namespace tellhaven {

// labels_ is built from the member bundlePath_, not from the moved-from parameter; this relies on
// bundlePath_ being declared before labels_.
StandInRecorder::StandInRecorder(Runtime& runtime, const DateTexts& dates, QString bundlePath, QString storageFolder)
    : runtime_(runtime), dates_(dates), bundlePath_(std::move(bundlePath)), labels_(bundlePath_),
      storageFolder_(std::move(storageFolder)) {
    // Runs without the lock, before any other thread can reach the object.
    load();
}

// Timers still pending hold only a weak reference and find it gone. A recording still running is
// kept as the newest, as long as it ran.
StandInRecorder::~StandInRecorder() {
    std::lock_guard lock(mutex_);
    // Nothing is written without a storage folder, or when no save is pending and nothing is
    // recording.
    if (storageFolder_.isEmpty() || !(savePending_ || ongoing_)) return;
    std::vector<Recording> recordings(recordings_.begin(), recordings_.end());
    if (ongoing_) {
        recordings.insert(recordings.begin(), ongoing_->recording);
        // The running recording gets the time it has run so far, frozen at the pause if it is
        // paused.
        recordings.front().duration = elapsedText();
    }
    // save() takes no lock, so calling it while holding mutex_ here does not deadlock.
    save(recordings);
}

void StandInRecorder::change(const std::function<void()>& f) {
    std::vector<std::function<void()>> deferred;
    {
        std::lock_guard lock(mutex_);
        // `f` runs with mutex_ held and must not call a locking member such as state() or
        // change(), since std::mutex is not recursive.
        f();
        ++generation_;
        // Swapping takes the queued jobs out, so they run unlocked and may call back into the
        // recorder.
        deferred.swap(afterUnlock_);
    }
    for (auto& job : deferred) job();
    // Observers are told even when `f` changed nothing.
    notify();
}

void StandInRecorder::notify() {
    std::vector<std::function<void()>> snapshot;
    {
        std::lock_guard lock(observers_->mutex);
        // Observers are called from a copy, outside the list's mutex, so one can subscribe or
        // unsubscribe from inside its call.
        for (auto& [id, observer] : observers_->observers) snapshot.push_back(observer);
    }
    for (auto& observer : snapshot) observer();
}

Subscription StandInRecorder::onChange(std::function<void()> observer) {
    std::lock_guard lock(observers_->mutex);
    auto id = observers_->nextId++;
    observers_->observers[id] = std::move(observer);
    // The Subscription holds only a weak reference, so cancelling it after the recorder is gone
    // does nothing; ids only grow and are never reused.
    std::weak_ptr<ObserverList> weak = observers_;
    return Subscription([weak, id] {
        if (auto list = weak.lock()) {
            std::lock_guard lock(list->mutex);
            list->observers.erase(id);
        }
    });
}

void StandInRecorder::later(Duration d, std::function<void()> job) {
    // A zero or negative delay runs the job inline, still under the caller's lock.
    if (d <= Duration::zero()) {
        job();
        return;
    }
    std::weak_ptr<int> alive = alive_;
    runtime_.schedule(runtime_.now() + d, runtime_.main(), [this, alive, job = std::move(job)] {
        // A late job runs through change(), so it gets the lock, a new generation and the
        // observers like any user action.
        if (alive.lock()) change(job);
    });
}

// The rows' descriptions end in a localized label.
void StandInRecorder::setLanguage(QString language) {
    change([&] {
        language_ = std::move(language);
        rowsChanged();
    });
}

void StandInRecorder::setDelays(Delays delays) {
    // Bypasses change(): the tree is not rebuilt and observers are not told, and only presses made
    // later use the new delays.
    std::lock_guard lock(mutex_);
    delays_ = delays;
}

void StandInRecorder::setFaults(Faults faults) {
    change([&] { faults_ = std::move(faults); });
}

StandInRecorder::Faults StandInRecorder::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

bool StandInRecorder::answers() const {
    std::lock_guard lock(mutex_);
    return !faults_.noAnswer;
}

std::uint64_t StandInRecorder::addRecording(QString title, QString dateText, QString duration,
                                            std::optional<QString> transcript) {
    std::uint64_t serial = 0;
    change([&] {
        // The serial is drawn under the lock, so concurrent calls get distinct serials.
        serial = nextSerial_++;
        insertNewest(Recording{serial, std::move(title), std::move(dateText), std::move(duration),
                               std::move(transcript)});
    });
    return serial;
}

std::uint64_t StandInRecorder::arrive(QString title, QString duration) {
    std::uint64_t serial = 0;
    change([&] {
        serial = nextSerial_++;
        // No date text is given; madeAt records the current wall time instead.
        insertNewest(Recording{serial, std::move(title), {}, std::move(duration), std::nullopt, runtime_.wallNow()});
    });
    return serial;
}

void StandInRecorder::insertNewest(Recording recording) {
    const auto serial = recording.serial;
    recordings_.push_front(std::move(recording));
    // numberRow gives the new row a fresh element number; recordingsChanged moves rowsVersion on
    // and schedules a save.
    bySerial_[serial] = recordings_.begin();
    numberRow(serial);
    recordingsChanged();
}

void StandInRecorder::rowsChanged() { ++rowsVersion_; }

void StandInRecorder::recordingsChanged() {
    rowsChanged();
    scheduleSave();
}

void StandInRecorder::setTranscript(std::uint64_t serial, QString text) {
    change([&] {
        // An unknown serial changes nothing, though observers are still told.
        if (auto* recording = find(serial)) {
            recording->transcript = std::move(text);
            recordingsChanged();
        }
    });
}

void StandInRecorder::select(std::uint64_t serial) {
    change([&] {
        if (!find(serial)) return;
        // Selection is replaced by this one serial, not added to.
        selected_ = {serial};
        show(serial);
    });
}

void StandInRecorder::retitle(std::uint64_t serial, QString title) {
    change([&] { commitTitle(serial, std::move(title)); });
}

void StandInRecorder::deleteShown() {
    change([&] { pressDelete(); });
}

void StandInRecorder::pressDelete() {
    // A press changes nothing while nothing is shown, while a recording runs, or under the
    // deleteKeepsRecording fault.
    if (!shown_ || ongoing_ || faults_.deleteKeepsRecording) return;
    const auto serial = *shown_;
    // Relies on shown_ always naming a recording in bySerial_; the list element is erased through
    // the iterator before the map entry that holds it.
    auto found = bySerial_.find(serial);
    recordings_.erase(found->second);
    bySerial_.erase(found);
    forgetRow(serial);
    selected_.erase(serial);
    show(std::nullopt);
    recordingsChanged();
}

void StandInRecorder::show(std::optional<std::uint64_t> serial) {
    // Showing the same recording again keeps any edit in progress.
    if (shown_ == serial) return;
    endEditing();
    shown_ = serial;
}

StandInRecorder::Recording* StandInRecorder::find(std::uint64_t serial) {
    return const_cast<Recording*>(std::as_const(*this).find(serial));
}

const StandInRecorder::Recording* StandInRecorder::find(std::uint64_t serial) const {
    auto found = bySerial_.find(serial);
    return found == bySerial_.end() ? nullptr : &*found->second;
}

void StandInRecorder::numberRow(std::uint64_t serial) {
    // Dropping the old number first leaves each serial with at most one. Numbers start at 256 and
    // only grow (a first recording gets 256, the next 257), so a stale row element's number never
    // maps to another serial.
    forgetRow(serial);
    rowNumbers_[serial] = nextRowNumber_;
    rowSerials_[nextRowNumber_] = serial;
    ++nextRowNumber_;
}

void StandInRecorder::forgetRow(std::uint64_t serial) {
    auto found = rowNumbers_.find(serial);
    if (found == rowNumbers_.end()) return;
    rowSerials_.erase(found->second);
    rowNumbers_.erase(found);
}

StandInRecorder::State StandInRecorder::state() const {
    std::lock_guard lock(mutex_);
    if (!ongoing_) return State::idle;
    return ongoing_->pausedAt ? State::paused : State::recording;
}

std::vector<StandInRecorder::Recording> StandInRecorder::recordings() const {
    std::lock_guard lock(mutex_);
    return {recordings_.begin(), recordings_.end()};
}

std::vector<StandInRecorder::Row> StandInRecorder::rows() const {
    std::lock_guard lock(mutex_);
    std::vector<Row> rows;
    // One day is taken for the whole call, so every row is described as of the same date.
    const QDate now = today();
    for (const auto& recording : recordings_) rows.push_back({recording.serial, rowDescription(recording, now)});
    return rows;
}

// A new day retells the days of the recorder's own recordings.
std::uint64_t StandInRecorder::rowsVersion() const {
    std::lock_guard lock(mutex_);
    // rowsDay_ starts as an invalid date, so the first call moves the version on; after that, only
    // a new day does.
    if (const QDate now = today(); now != rowsDay_) {
        rowsDay_ = now;
        ++rowsVersion_;
    }
    return rowsVersion_;
}

QStringList StandInRecorder::rowDescriptions() const {
    QStringList descriptions;
    // Takes the lock through rows(), so it must not be called with mutex_ held.
    for (const auto& row : rows()) descriptions << row.description;
    return descriptions;
}

QString StandInRecorder::rowDescription(const Recording& recording, QDate today) const {
    // A titled "Memo" of "1:02" with a transcript reads "Memo, <day>, 1:02, <label>", with the
    // label in the current language.
    QString text = recording.title + ", " + dateTextOf(recording, today) + ", " + recording.duration;
    if (recording.transcript) text += ", " + labels_.transcriptionAvailable(language_);
    return text;
}

std::optional<std::uint64_t> StandInRecorder::shownSerial() const {
    std::lock_guard lock(mutex_);
    // While recording, the running recording is reported instead of the selected one.
    return ongoing_ ? std::optional(ongoing_->recording.serial) : shown_;
}

}  // namespace tellhaven
