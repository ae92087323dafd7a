#pragma once

#include "automation/Diagnostics.h"
#include "platform/Accessibility.h"
#include "platform/KeyEvents.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "runtime/Runtime.h"
#include "runtime/Task.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tellhaven {

class VoiceMemosLabels;

// The one place that talks to the recorder: it finds its controls through the accessibility
// tree and operates them. It keeps no state; every operation scans the tree afresh on the actor.
class VoiceMemosAX {
public:
    static constexpr const char* bundleIdentifier = "com.apple.VoiceMemos";
    static constexpr double messagingTimeout = 1.5;
    // Elements deeper than this are never read; a window is level 0.
    static constexpr int deepestLevel = 30;
    static constexpr int rowsTaken = 8;
    // Rows read for telling recordings apart; a list longer than this is judged as cut off.
    static constexpr int rowsReadAtMost = 1000;

    struct Platform {
        Runtime& runtime;
        Accessibility& accessibility;
        KeyEvents& keyEvents;
        Workspace& workspace;
        VoiceMemosLabels& labels;
        SystemLog& log;  // subsystem "com.ardenwick.tellhaven", category "ax"
        Diagnostics& diagnostics;
    };

    struct Result {
        // noAnswer: the recorder stopped answering, so whether the action happened is unknown.
        // alike: another row came to look just like the recording, so nothing was done.
        enum class Kind { ok, notFound, gone, failed, noAnswer, alike };
        Kind kind = Kind::ok;
        QString message;  // only for failed

        static Result ok() { return {Kind::ok, {}}; }
        static Result notFound() { return {Kind::notFound, {}}; }
        static Result gone() { return {Kind::gone, {}}; }
        static Result failed(QString message) { return {Kind::failed, std::move(message)}; }
        static Result noAnswer() { return {Kind::noAnswer, {}}; }
        static Result alike() { return {Kind::alike, {}}; }
        friend bool operator==(const Result&, const Result&) = default;
    };

    // A recording's date and time text as its row shows it. Recordings made in the same minute
    // share one; `sharedBy` counts the rows that held it when it was read, this one included, and
    // `detail` is the rest of its row after the title (date, duration, ...), which tells most of
    // them apart and stays when the user retitles it. `newer` of those rows were above it; `titles`
    // are theirs, in list order, as last seen.
    struct Stamp {
        QString text;
        int sharedBy = 1;
        QString detail;
        int newer = 0;
        QStringList titles{};
        // The same recording's stamp, whatever titles were seen with it.
        friend bool operator==(const Stamp& a, const Stamp& b) {
            return a.text == b.text && a.sharedBy == b.sharedBy && a.detail == b.detail && a.newer == b.newer;
        }
    };

    // What the model saw of a recording as it stopped: the rows listed while it recorded (the rest
    // of each after its title; none when no list was seen), and how long it can have lasted, in
    // seconds. A row that is one of those, or not of that length, is not it.
    struct Stop {
        std::optional<QStringList> rowsBefore;
        double shortest = 0;
        double longest = 0;
        // Looked at long after the stop, when rows may have come and gone unseen: only a row still
        // under the title it stopped with and selected, as the recorder leaves one that stops.
        bool late = false;
        friend bool operator==(const Stop&, const Stop&) = default;
    };

    // What the stamp lookup found.
    struct StampLookup {
        enum class Kind {
            stamp,
            // The list, read to the last check, no longer holds the recording: it was deleted before
            // its naming began.
            unlisted,
            // More than one row could be it: nothing is to be done to either.
            alike,
            // The list was read, but no row is surely it.
            unknown,
            // No list was seen: the recorder was silent, or showed none.
            unanswered,
        };
        Kind kind = Kind::unanswered;
        std::optional<Stamp> stamp;
        QString title;  // the title its row shows now; only with a stamp
        friend bool operator==(const StampLookup&, const StampLookup&) = default;
    };

    // Whether the recording is still listed, and under which title: the user may retitle it.
    // `alike`: more rows hold its stamp than when it was read, so none can be told to be it.
    struct Presence {
        bool listed = false;
        QString title;  // only when listed
        bool alike = false;
        // Only when listed: the stamp as the list shows it now, to be kept in place of the old one.
        std::optional<Stamp> stamp{};
        // The same answer, whatever the stamp seen with it.
        friend bool operator==(const Presence& a, const Presence& b) {
            return a.listed == b.listed && a.title == b.title && a.alike == b.alike;
        }
    };

    // One of the first rows of the recordings list.
    struct Row {
        AXElement element;
        std::optional<QString> description;
        // The first "AXUserInputLabels" entry: the title alone, even when it holds a comma.
        std::optional<QString> label;
        bool selected = false;
    };

    // What one walk over the recorder's windows found. Its elements are valid only as long as
    // the recorder keeps them, so a scan never outlives the operation that made it.
    struct Scan {
        bool hasPause = false;
        bool hasResume = false;
        std::optional<AXElement> pauseButton;
        std::optional<AXElement> resumeButton;
        std::optional<AXElement> done;
        std::optional<AXElement> titleField;
        std::optional<AXElement> deleteButton;
        std::optional<AXElement> recordButton;
        int windowCount = 0;
        std::optional<QString> topRow;
        std::optional<AXElement> topRowElement;
        QStringList rows;
        // The title field's value, read with the rest so that one scan is one moment.
        std::optional<QString> titleFieldValue;
        // The recordings list was met and its rows could be read, even none: an emptied list is not
        // a missing one.
        bool hasList = false;
        // Every row up to rowsReadAtMost, also those without a description.
        std::vector<Row> listRows;
        bool showsRecordingInProgress() const { return done && (hasPause || hasResume); }
    };

    // One row of the recordings list, found again later only by comparing keys.
    struct RowKey {
        QString title;  // the row's first "AXUserInputLabels" entry
        // The rest of its description without the transcription label: the date and time text
        // and whatever follows it.
        QString when;
        // Composed and decomposed spellings of the same text are the same text.
        friend bool operator==(const RowKey& a, const RowKey& b);
    };

    struct RowInfo {
        RowKey key;
        bool ready = false;  // a transcript can be shown
        bool selected = false;
        friend bool operator==(const RowInfo&, const RowInfo&) = default;
    };

    struct TranscriptResult {
        enum class Kind { saved, notReady, missing, failed };
        Kind kind = Kind::failed;
        RowKey key;
        QString text;  // saved: the transcript; failed: why

        static TranscriptResult saved(RowKey key, QString text) { return {Kind::saved, std::move(key), std::move(text)}; }
        static TranscriptResult notReady(RowKey key) { return {Kind::notReady, std::move(key), {}}; }
        static TranscriptResult missing(RowKey key) { return {Kind::missing, std::move(key), {}}; }
        static TranscriptResult failed(RowKey key, QString message) {
            return {Kind::failed, std::move(key), std::move(message)};
        }
        friend bool operator==(const TranscriptResult&, const TranscriptResult&) = default;
    };

    struct Snapshot {
        bool isRunning = false;
        bool isRecording = false;
        bool isPaused = false;
        std::optional<QString> title;
        // While recording: the rest of each listed row after its title; none without a list.
        std::optional<QStringList> listed;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    explicit VoiceMemosAX(Platform platform);

    // Each operation runs on the actor and hands its result back to the caller's executor.
    // Arguments are taken by value: a task starts later than its call.
    // None means the recorder runs but gave no answer.
    Task<std::optional<Snapshot>> snapshot();
    Task<Result> startRecording();
    Task<> pause();
    Task<> resume();
    // True when Done was found and pressed.
    Task<bool> stopRecording();
    // The stamp of the recording that has just stopped. Without `stop`, only the newest row is read
    // and only under exactly `forTitle`; with it, the one row listed since that can be the recording,
    // whatever its title now.
    Task<StampLookup> stamp(QString forTitle, std::optional<Stop> stop = std::nullopt);
    // None when the recorder gives no usable answer.
    Task<std::optional<Presence>> recordingExists(QString title, Stamp stamp);
    // Both stop before their next key or press once the task that awaits them is cancelled.
    Task<Result> rename(QString from, QString to, std::optional<Stamp> stamp);
    Task<Result> deleteRecording(QString old, std::optional<Stamp> stamp);

    // The rows that parse among the first `limit` rows of the recordings list, in list order;
    // none when the recorder shows no list.
    Task<std::optional<std::vector<RowInfo>>> listRows(int limit);
    // The transcripts of these rows, one result per key in the same order. Voice Memos' selection
    // and transcript pane are put back as they were.
    Task<std::vector<TranscriptResult>> exportTranscripts(std::vector<RowKey> keys);

    // One walk over every window; none when the recorder is not running or gives no answer.
    std::optional<Scan> scanAll();

    // Which of the recorder's controls one scan sees, for the self-checks; presses nothing.
    // Runs on the actor: 1 check when the recorder does not answer, 4 while it records, 6 otherwise.
    std::vector<Diagnostics::Check> healthChecks();

private:
    std::optional<RunningApplication> runningApp();
    // Opens the recorder (also when it runs) without bringing it forward; false when it is not installed.
    Task<bool> launch();
    AXElement applicationElement(const RunningApplication& app);
    std::optional<QString> string(const AXElement& element, const QString& attribute);
    bool boolean(const AXElement& element, const QString& attribute);
    std::optional<QString> firstLabel(const AXElement& element);
    std::vector<AXElement> children(const AXElement& element);
    std::vector<AXElement> windows();
    static std::optional<std::vector<AXElement>> elementList(const AXValue& value);
    // The recorder's windows; none when it is not running or the list cannot be read.
    std::optional<std::vector<AXElement>> windowList();
    void walk(const AXElement& element, int depth, Scan& scan);
    // Appends to the diagnostics log on the main executor, without waiting.
    void note(const QString& text);
    // "AXPress"; true when the recorder accepted it.
    bool press(const AXElement& element);

    // The bodies of the public operations, run on the actor.
    std::optional<Snapshot> snapshotNow();
    Task<Result> startOnActor();
    // One look for Record or Done; none when it found neither. `unanswered`: the recorder ran but was silent.
    std::optional<Result> startCheck(bool& unanswered);
    bool stopNow();
    Task<StampLookup> stampOnActor(QString title, std::optional<Stop> stop);
    Task<Result> renameOnActor(QString old, QString name, std::optional<Stamp> stamp);
    Task<Result> deleteOnActor(QString old, std::optional<Stamp> stamp);

    // Which recording an operation acts on: the title it is expected to show, and its stamp.
    struct Target {
        QString title;
        std::optional<Stamp> stamp;
    };
    // The rules that tell that recording from every other one (VoiceMemosAXIdentity.cpp).
    static bool isTitled(const Row& row, const QString& title);
    static QString titleOf(const Row& row);
    static std::optional<QString> stampOf(const Row& row, const QString& title);
    // The rest of the row after its title, without a transcript's label; empty when unknown.
    QString detailOf(const Row& row, const QString& title) const;
    QString restOf(const Row& row) const { return detailOf(row, titleOf(row)); }
    // Which rows of the scan were listed since `stop` and could be the stopped recording; none
    // while a row cannot be read.
    std::optional<std::vector<std::size_t>> stoppedCandidates(const Scan& scan, const Stop& stop) const;
    // `decided`: this scan settles it; otherwise a later one may yet list the recording.
    StampLookup lookUpIn(const Scan& scan, const QString& title, const std::optional<Stop>& stop, bool& decided) const;
    // Which of the scan's rows is the target, whatever its title now. `ambiguous`: more than one
    // row could be it, which is not the same as none; `unsure`: the list cannot tell whether it is
    // still there.
    struct RowMatch {
        std::optional<std::size_t> row;
        bool ambiguous = false;
        bool unsure = false;
    };
    // The target's stamp as the scan shows it, its row being `row`.
    Stamp restamp(const Scan& scan, std::size_t row, const Stamp& stamp, const QString& title) const;
    RowMatch matchRow(const Scan& scan, const Target& target) const;
    std::optional<std::size_t> rowOf(const Scan& scan, const Target& target) const { return matchRow(scan, target).row; }
    std::optional<Presence> presenceIn(const std::optional<Scan>& scan, const Target& target) const;
    // The target's row shows its expected title and is the one row selected, so the title field
    // belongs to it; nothing is being recorded, which would own the field instead.
    bool selectsTarget(const Scan& scan, const Target& target) const;
    // The same, and the title field shows the expected title.
    bool showsTarget(const Scan& scan, const Target& target) const;
    // Where the target's row is after a rename, when every other row is as it was (a transcript
    // that became available is no change) and the only other difference is rows added.
    std::optional<std::size_t> rowAfterRename(const Scan& before, std::size_t row, const Scan& after) const;
    QString rowKey(const Row& row) const;

    // A stamp is known and the list no longer holds the recording.
    bool isGone(const Target& target);

    // The search for the target, shared by every time one call looks for it again.
    struct Search {
        int passesLeft;
        bool rowPressed = false;
        // The last pass found the recorder running but silent.
        bool unanswered = false;
        bool bound = false;
        // No one row had the title when the list was first seen: nothing can be the target.
        bool unmatched = false;
        // The recorder ran without a window and was asked to show one.
        bool reopened = false;
        // More rows came to hold the target's stamp: nothing can be the target any more.
        bool alike = false;
        // The list was seen without the target.
        bool gone = false;
    };
    Search newSearch() const;
    // Asks a recorder that runs without a window to show it; the scan after.
    Task<std::optional<Scan>> reopenWindow();
    // When a wait of `checks` paced checks ends, also if every check waits out the time-out.
    Instant checksEnd(int checks) const;
    // The answer of an operation whose caller has stopped waiting for it.
    static Result withdrawn();
    // Brings the recorder to show the target; the scan that shows it, or none when the search ends.
    Task<std::optional<Scan>> waitForTarget(Target& target, Search& search);
    // Without a stamp, the recording is the one row with its title when the call first sees the
    // list: it takes that row's stamp, so that a recording made later under the same title is never
    // taken for it. False when no one row has the title then.
    bool bindToTitle(Target& target, const Scan& scan) const;
    // The stamp a row gives the recording titled `title`, counted over the rows it shares it with.
    std::optional<Stamp> stampIn(const Scan& scan, std::size_t row, const QString& title) const;
    // What a search that ended without the target means, after the caller's own report.
    Result notShown(const Target& target, const Search& search);
    // After Delete was pressed: whether the scan shows exactly the target's row gone.
    enum class Deletion { stillShown, done, othersChanged };
    Deletion deletionIn(const Scan& before, std::size_t row, const Scan& after, const Target& target) const;

    // The recordings list and the elements around it (VoiceMemosAXList.cpp). The list wait's
    // pauses free the actor.
    Task<std::optional<AXElement>> waitForList();
    Task<std::optional<std::vector<RowInfo>>> listRowsOnActor(int limit);
    // The first element of the recorder's windows that `accepts`, never one inside the list.
    std::optional<AXElement> find(const std::function<bool(const AXElement&)>& accepts);
    std::optional<AXElement> findFrom(const AXElement& element, int depth,
                                      const std::function<bool(const AXElement&)>& accepts);
    std::optional<AXElement> recordingsList();
    std::optional<AXElement> transcriptElement();
    std::optional<AXElement> transcriptionButton();
    std::optional<QString> titleFieldValue();
    // None when the row does not read as a title followed by its date and time text.
    std::optional<RowInfo> info(const AXElement& row);

    // Reading transcripts (VoiceMemosAXTranscripts.cpp).
    Task<std::vector<TranscriptResult>> exportOnActor(std::vector<RowKey> keys);
    // The transcript of the row with `key`, once the recorder shows it.
    Task<TranscriptResult> exportOne(AXElement list, RowKey key);
    void restore(const AXElement& list, const std::vector<AXElement>& selectionBefore, bool paneWasOpen,
                 const std::vector<RowKey>& keys);

    // Typing into the recorder's focused field; the pauses between events hold the actor.
    // The name as it is typed and must read back: trimmed, each control character or line break a space.
    static QString typedName(const QString& name);
    // User-perceived characters, each as its UTF-16 units.
    static QStringList characters(const QString& text);
    void postKeystroke(std::int64_t pid, std::uint16_t keyCode, std::uint64_t flags);
    void typeCharacter(std::int64_t pid, const QString& character);

    Platform p_;
};

}  // namespace tellhaven
