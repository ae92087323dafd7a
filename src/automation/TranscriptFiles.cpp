/*
 * Writes a transcript to a new UTF-8 file. It picks the folder from preferences or Downloads,
 * builds the name's date and time part from the recording's start or the row's text, then tries
 * numbered names until one is created.
 */
#include "automation/TranscriptFiles.h"

#include "platform/NewFiles.h"
#include "platform/Preferences.h"
#include "runtime/Runtime.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace tellhaven {

TranscriptFiles::TranscriptFiles(Platform platform) : p_(platform) {}

// Taken literally: no leading tilde is expanded, and the folder is never created.
QString TranscriptFiles::folder() const {
    const auto chosen = p_.preferences.stringValue(QStringLiteral("transcriptFolder"));
    // A preference that is unset, empty or not an existing directory falls back to Downloads.
    if (chosen && !chosen->isEmpty() && QFileInfo(*chosen).isDir()) return *chosen;
    return downloads();
}

QString TranscriptFiles::downloads() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // An empty standard location gives the "Downloads" folder under the home directory.
    return location.isEmpty() ? QDir::home().filePath(QStringLiteral("Downloads")) : location;
}

QString TranscriptFiles::write(const QString& text, const QString& title, const std::optional<QString>& when,
                               const std::optional<QDateTime>& startedAt) {
    std::optional<Moment> at;
    // The exact start time wins over the row's text; with neither, `at` stays empty and no date or
    // time goes into the name.
    if (startedAt) {
        const QDateTime local = startedAt->toLocalTime();
        at = Moment{QLocale::c().toString(local, QStringLiteral("yyyy-MM-dd")),
                    QLocale::c().toString(local, QStringLiteral("HH.mm.ss"))};
    } else if (when) {
        at = rowMoment(*when, p_.runtime.wallNow());
    }

    const bool withDate = p_.preferences.boolValue(QStringLiteral("transcriptIncludeDate"));
    const bool withTime = p_.preferences.boolValue(QStringLiteral("transcriptIncludeTime"));
    QString dateTime;
    // A row read only to the day has no time, so with both options on the date stands alone; with
    // only the time option on, the part is empty.
    if (at && withDate && withTime)
        dateTime = at->time ? at->date + u'_' + *at->time : at->date;
    else if (at && withDate)
        dateTime = at->date;
    else if (at && withTime)
        dateTime = at->time.value_or(QString());
    const QString titlePart = clean(title);

    // Something may take a free name between the look and the write; the write then says so.
    const QDir into(folder());
    const QByteArray content = text.toUtf8();
    // Number 1 is the plain name; an existing file moves on to "… 2.txt" and so on, as does any
    // create outcome other than created or failed.
    for (int number = 1;; ++number) {
        const QString name = fileName(dateTime, titlePart, number);
        const QString path = into.filePath(name);
        if (QFileInfo::exists(path)) continue;
        const NewFiles::Result result = p_.files.create(path, content);
        if (result.outcome == NewFiles::Outcome::created) return name;
        if (result.outcome == NewFiles::Outcome::failed)
            throw WriteError(QStringLiteral("Couldn't save “%1” in %2: %3").arg(name, into.path(), result.error).toStdString());
    }
}

}  // namespace tellhaven
