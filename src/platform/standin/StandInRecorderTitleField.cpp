/*
 * Simulates the title field. Focusing copies the field's value into editText_. key() then applies
 * keyboard events: Command-A selects all, typed text is appended or replaces the selection, and
 * Return commits after the rename delay. commitTitle() writes the title to the running or stored
 * recording, and endEditing() drops the edit. Several faults drop or ignore keys along the way.
 */
#include "platform/standin/StandInRecorder.h"

namespace tellhaven {

// The running recording's title comes before the shown one's; without a window or a title there is
// no field.
std::optional<QString> StandInRecorder::fieldValue() const {
    std::optional<QString> title;
    if (ongoing_) {
        title = ongoing_->recording.title;
    } else if (const auto* shown = shown_ ? find(*shown_) : nullptr) {
        title = shown->title;
    }
    if (!windowOpen_ || !title) return std::nullopt;
    // The fault text is shown even over an edit in progress.
    if (faults_.fieldShowsTitle) return faults_.fieldShowsTitle;
    return editText_ ? editText_ : title;
}

std::optional<QString> StandInRecorder::titleFieldValue() const {
    std::lock_guard lock(mutex_);
    return fieldValue();
}

bool StandInRecorder::titleFieldFocused() const {
    std::lock_guard lock(mutex_);
    return editText_.has_value();
}

// Pressed, the field takes the keyboard with the caret at the end of its text.
void StandInRecorder::focusTitleField() {
    if (editText_) return;
    // Editing begins from what the field shows, including any fault text.
    editText_ = fieldValue();
    allSelected_ = false;
    firstKeyPending_ = true;
    charactersTaken_ = 0;
    lapseEnds_.reset();
}

void StandInRecorder::endEditing() {
    editText_.reset();
    allSelected_ = false;
    firstKeyPending_ = false;
}

bool StandInRecorder::inKeyLapse() {
    if (!faults_.keyLapse) return false;
    // The lapse starts once the count is reached, and only once per focus. With afterCharacters 3
    // and lasting 2 s, the key after the third accepted character, and every key for the next 2 s,
    // is ignored.
    if (!lapseEnds_ && charactersTaken_ >= faults_.keyLapse->afterCharacters)
        lapseEnds_ = runtime_.now() + faults_.keyLapse->lasting;
    return lapseEnds_ && runtime_.now() < *lapseEnds_;
}

void StandInRecorder::postKey(std::int64_t pid, const KeyEvent& event) {
    change([&] {
        // Keys for another pid, a stopped process or a closed window are dropped.
        if (running_ && pid == pid_ && windowOpen_) key(event);
    });
}

void StandInRecorder::key(const KeyEvent& event) {
    if (!editText_ || faults_.fieldIgnoresKeys || !event.keyDown || inKeyLapse()) return;
    // Every Command combination is swallowed; only Command-A has an effect.
    if (event.flags & keyFlagCommand) {
        if (event.keyCode == keyCodeA) allSelected_ = true;
        return;
    }
    if (event.keyCode == keyCodeReturn) {
        // While editing, either a recording is running or one is shown, since focusing needs a
        // field value.
        const auto serial = ongoing_ ? ongoing_->recording.serial : *shown_;
        if (faults_.returnKeepsTitle) {
            endEditing();
            return;
        }
        // The text is captured at Return; the field stays in editing until the commit runs.
        later(delays_.renameCommit, [this, serial, text = *editText_] { commitTitle(serial, text); });
        return;
    }
    // Keys that produce no text are ignored.
    if (event.text.isEmpty()) return;
    // In the background the recorder loses the first key after the field took the keyboard.
    const bool dropped = firstKeyPending_ && !frontmost_ && !faults_.keepFirstKeyInBackground;
    firstKeyPending_ = false;
    if (dropped) return;
    // After Command-A, the next character replaces the whole text.
    editText_ = allSelected_ ? event.text : *editText_ + event.text;
    allSelected_ = false;
    ++charactersTaken_;
}

// A blank title is not taken: the recording keeps its own.
void StandInRecorder::commitTitle(std::uint64_t serial, QString title) {
    const auto shown = ongoing_ ? std::optional(ongoing_->recording.serial) : shown_;
    // Editing ends only if this recording is still the one in the field.
    if (shown == serial) endEditing();
    // Editing has already ended, even though the blank title is dropped.
    if (title.trimmed().isEmpty()) return;
    if (ongoing_ && ongoing_->recording.serial == serial) {
        // A running recording is not yet in the list, so nothing is saved now; its new title is
        // kept when it stops.
        ongoing_->recording.title = std::move(title);
    } else if (auto* recording = find(serial)) {
        recording->title = std::move(title);
        recordingsChanged();
    }
}

}  // namespace tellhaven
