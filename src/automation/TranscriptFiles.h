#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tellhaven {

class DateTexts;
class NewFiles;
class Preferences;
class Runtime;

// Transcript text files: which folder they go to, what each is named, and the write that never
// takes another file's place. Reads `transcriptIncludeDate`, `transcriptIncludeTime` and
// `transcriptFolder` afresh each time. Main thread only, as the preferences are.
class TranscriptFiles {
public:
    struct Platform {
        Runtime& runtime;  // the wall clock, for what "today" is
        Preferences& preferences;
        DateTexts& dates;
        NewFiles& files;
    };

    // The date and time parts of a file name.
    struct Moment {
        QString date;                 // "yyyy-MM-dd"
        std::optional<QString> time;  // "HH.mm.ss"; none when only the day is known
        friend bool operator==(const Moment&, const Moment&) = default;
    };

    // A write that failed; `what()` says why, for the diagnostics log.
    class WriteError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit TranscriptFiles(Platform platform);

    // Writes `text` as UTF-8 to a new file in `folder()`, named from `startedAt`, else from the
    // row's date and time text at the start of `when`, and from `title`; returns the file's name.
    // Throws WriteError.
    QString write(const QString& text, const QString& title, const std::optional<QString>& when,
                  const std::optional<QDateTime>& startedAt);

    QString folder() const;
    static QString downloads();

    // Voice Memos' date and time text of a row, read as of `now`.
    std::optional<Moment> moment(const QString& when, const QDateTime& now) const;
    // A title made fit for a file name.
    static QString clean(const QString& title);
    // The name of candidate `number` (1 is the one without a number), its title part shortened at
    // whole characters where the name would pass the file system's 255 bytes.
    static QString fileName(const QString& dateTimePart, const QString& titlePart, int number);

private:
    std::optional<Moment> rowMoment(const QString& when, const QDateTime& now) const;

    Platform p_;
};

}  // namespace tellhaven
