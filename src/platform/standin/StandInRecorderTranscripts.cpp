#include "platform/standin/StandInRecorder.h"

namespace tellhaven {

QDate StandInRecorder::today() const { return runtime_.wallNow().toLocalTime().date(); }

// As the recorder's list tells a day: the time today, the word for yesterday, the weekday within
// the week, else the date.
QString StandInRecorder::dateTextOf(const Recording& recording, QDate today) const {
    if (!recording.madeAt) return recording.dateText;
    const QDateTime made = recording.madeAt->toLocalTime();
    // daysTo counts from the made date to today, so a recording made three days ago gives 3 and
    // takes the weekday. A made date after today gives a negative count and falls through to the
    // medium date.
    const qint64 daysAgo = made.date().daysTo(today);
    if (daysAgo == 0) return dates_.shortTime(made.time());
    if (daysAgo == 1) return dates_.relativeDate(made.date(), today);
    if (daysAgo > 1 && daysAgo < 7) return dates_.weekday(made.date());
    return dates_.date(made.date(), DateTexts::Style::medium);
}

void StandInRecorder::transcribe(std::uint64_t serial) {
    change([&] { makeTranscript(serial); });
}

// The stand-in hears nothing, so its transcript says what it knows of the recording.
void StandInRecorder::makeTranscript(std::uint64_t serial) {
    Recording* recording = find(serial);
    // An unknown serial is ignored and nothing is marked changed.
    if (!recording) return;
    recording->transcript = QString("This recording of %1 was made %2. The stand-in recorder hears nothing, so these "
                                    "lines stand where its words would be.")
                                .arg(recording->duration, dateTextOf(*recording, today()));
    // Starting at zero keeps the pane empty until the first readPane.
    fillReads_[serial] = 0;
    recordingsChanged();
}

void StandInRecorder::toggleTranscript() {
    change([&] {
        // Outside these conditions the flag is left as it is; transcriptOpen applies the same
        // conditions when read.
        if (windowOpen_ && !ongoing_ && shown_) transcriptOpen_ = !transcriptOpen_;
    });
}

bool StandInRecorder::transcriptOpen() const {
    std::lock_guard lock(mutex_);
    return windowOpen_ && !ongoing_ && shown_ && transcriptOpen_;
}

std::optional<QString> StandInRecorder::transcriptPane() const {
    std::lock_guard lock(mutex_);
    if (!windowOpen_ || ongoing_ || !shown_ || !transcriptOpen_) return std::nullopt;
    return paneText();
}

QString StandInRecorder::paneText() const {
    const Recording* shown = shown_ ? find(*shown_) : nullptr;
    // paneText takes no lock itself; transcriptPane calls it while holding mutex_.
    if (!shown || !shown->transcript || faults_.emptyTranscript) return {};
    const QString& text = *shown->transcript;
    // This alternates with each readPane: odd counts give the whole text and even ones its first
    // half, so two reads in a row never agree.
    if (faults_.transcriptNeverSettles) return unsettledReads_ % 2 ? text : text.first(text.size() / 2);
    const auto filling = fillReads_.find(shown->serial);
    if (filling == fillReads_.end()) return text;
    const int reads = std::max(delays_.transcriptFillReads, 1);
    // With transcriptFillReads 4 and a 100-character text, reads 1 to 3 show 25, 50 and 75
    // characters. The fourth read erases the entry, and the whole text shows. The max keeps a zero
    // or negative setting from dividing by zero.
    return text.first(text.size() * filling->second / reads);
}

QString StandInRecorder::readPane() {
    if (faults_.transcriptNeverSettles) ++unsettledReads_;
    if (shown_) {
        const auto filling = fillReads_.find(*shown_);
        if (filling != fillReads_.end() && ++filling->second >= delays_.transcriptFillReads) fillReads_.erase(filling);
    }
    return paneText();
}

}  // namespace tellhaven
