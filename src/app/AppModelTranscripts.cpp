#include "app/AppModel.h"

#include "automation/Diagnostics.h"
#include "automation/TranscriptFiles.h"
#include "automation/VoiceMemosLabels.h"
#include "platform/Preferences.h"
#include "platform/Workspace.h"
#include "services/Notifier.h"

#include <QDir>

#include <algorithm>

namespace tellhaven {

namespace {

constexpr int listLimit = 80;
// Wall-clock seconds an automatic export watches for its transcript, and the pause between looks.
constexpr qint64 exportWindow = 1200;
constexpr double lookInterval = 15;
constexpr const char* transcriptNotification = "transcript";
using RowInfo = VoiceMemosAX::RowInfo;
using TranscriptResult = VoiceMemosAX::TranscriptResult;

// The row of the recording with exactly this title. With a stamp, the one row whose date text
// holds it, or none when several do: another recording's transcript is never taken for it.
// Without one, the first row with the title, newest first.
std::optional<RowInfo> rowOf(const std::vector<RowInfo>& rows, const QString& title, const std::optional<QString>& stamp) {
    std::optional<RowInfo> found;
    for (const RowInfo& row : rows) {
        if (row.key.title != title) continue;
        if (!stamp) return row;
        if (!VoiceMemosLabels::holds(row.key.when, *stamp)) continue;
        if (found) return std::nullopt;
        found = row;
    }
    return found;
}

}  // namespace

void AppModel::startArmedTranscriptExport() {
    if (!exportCandidate_) return;
    ExportCandidate candidate = std::move(*exportCandidate_);
    exportCandidate_.reset();
    spawn(s_.runtime.main(), autoExportTranscript(std::move(candidate)));
}

// Looks every 15 s until the recording's row says its transcript is ready, then saves it once.
Task<> AppModel::autoExportTranscript(ExportCandidate candidate) {
    const QDateTime deadline = now().addSecs(exportWindow);
    while (now() < deadline) {
        co_await sleepFor(seconds(lookInterval));
        if (!s_.preferences.boolValue("autoExportTranscripts")) co_return;
        if (!autoExportMayLook()) continue;
        Task<std::optional<std::vector<RowInfo>>> listing = s_.ax.listRows(listLimit);
        const std::optional<std::vector<RowInfo>> rows = co_await std::move(listing);
        // A manual export may have begun while the rows were read, and one export runs at a time.
        if (!rows || transcriptExportBusy_) continue;
        const std::optional<RowInfo> row = rowOf(*rows, candidate.title, candidate.stamp);
        if (!row || !row->ready) continue;

        transcriptExportBusy_ = true;
        Task<std::vector<TranscriptResult>> reading = s_.ax.exportTranscripts({row->key});
        const std::vector<TranscriptResult> results = co_await std::move(reading);
        if (!results.empty() && results.front().kind == TranscriptResult::Kind::saved) {
            try {
                const QString name =
                    s_.transcripts.write(results.front().text, row->key.title, row->key.when, candidate.startedAt);
                s_.diagnostics.record("Transcript saved");
                postNotification(transcriptNotification, "Transcript saved", name, false);
            } catch (const TranscriptFiles::WriteError& error) {
                s_.diagnostics.record("Transcript couldn't be written: " + QString::fromStdString(error.what()));
                showNotice("Couldn't save the transcript", 4);
            }
        } else {
            s_.diagnostics.record("Transcript export didn't work for the new recording");
        }
        transcriptExportBusy_ = false;
        co_return;
    }
}

// Nothing is pressed in the recorder while it records, while it is the user's front window, or
// while another export runs.
bool AppModel::autoExportMayLook() const {
    if (!phase().isIdle() || isStarting() || transcriptExportBusy_) return false;
    const auto frontmost = s_.workspace.frontmostApplication();
    return !frontmost || frontmost->bundleIdentifier != VoiceMemosAX::bundleIdentifier;
}

void AppModel::exportSelectedTranscript() {
    if (!phase().isIdle() || isStarting()) {
        showNotice("Finish the recording first", 4);
        return;
    }
    if (transcriptExportBusy_) return;
    transcriptExportBusy_ = true;
    showNotice("Exporting transcript…", 120);
    spawn(s_.runtime.main(), exportSelected());
}

Task<> AppModel::exportSelected() {
    Task<std::optional<std::vector<RowInfo>>> listing = s_.ax.listRows(listLimit);
    const std::optional<std::vector<RowInfo>> rows = co_await std::move(listing);
    if (!rows) {
        showNotice("Voice Memos isn't showing a list", 4);
        transcriptExportBusy_ = false;
        co_return;
    }
    const auto selected = std::find_if(rows->begin(), rows->end(), [](const RowInfo& row) { return row.selected; });
    if (selected == rows->end()) {
        showNotice("Select a recording in Voice Memos first", 4);
        transcriptExportBusy_ = false;
        co_return;
    }

    Task<std::vector<TranscriptResult>> reading = s_.ax.exportTranscripts({selected->key});
    const std::vector<TranscriptResult> results = co_await std::move(reading);
    int saved = 0, notReady = 0, failed = 0;
    for (const TranscriptResult& result : results) {
        switch (result.kind) {
        case TranscriptResult::Kind::saved:
            try {
                // Without a start time the file is dated from the row's date and time text.
                s_.transcripts.write(result.text, result.key.title, result.key.when, std::nullopt);
                ++saved;
            } catch (const TranscriptFiles::WriteError&) {
                ++failed;
            }
            break;
        case TranscriptResult::Kind::notReady: ++notReady; break;
        case TranscriptResult::Kind::missing:
        case TranscriptResult::Kind::failed: ++failed; break;
        }
    }
    s_.diagnostics.record(
        QStringLiteral("Transcript export: %1 saved, %2 not ready, %3 failed").arg(saved).arg(notReady).arg(failed));
    if (saved > 0) {
        showNotice("Transcript saved", 4);
        postNotification(transcriptNotification, "Transcript saved", "In " + QDir(s_.transcripts.folder()).dirName(), false);
    } else if (notReady > 0) {
        showNotice("Not transcribed yet", 4);
    } else {
        showNotice("Couldn't export", 4);
    }
    transcriptExportBusy_ = false;
}

}  // namespace tellhaven
