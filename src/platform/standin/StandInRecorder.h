#pragma once

#include "platform/Accessibility.h"
#include "platform/DateTexts.h"
#include "platform/KeyEvents.h"
#include "platform/standin/StandInLabels.h"
#include "runtime/Duration.h"
#include "runtime/Observed.h"
#include "runtime/Runtime.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace tellhaven {

// The recorder application played in-process: its process, its one window, its recordings and
// the accessibility tree and keyboard handling through which Tellhaven operates it.
// Thread-safe: the automation executor operates it while its own window shows it.
class StandInRecorder {
public:
    static constexpr const char* bundleIdentifier = "com.apple.VoiceMemos";
    static constexpr const char* localizedName = "Voice Memos";
    static constexpr const char* idleWindowTitle = "Voice Memos";
    static constexpr std::uint64_t applicationId = 1;

    enum class State { idle, recording, paused };

    struct Recording {
        std::uint64_t serial = 0;
        QString title;
        QString dateText;  // as given; its row shows `madeAt` instead where that is known
        QString duration;
        std::optional<QString> transcript;
        // When the recorder made it: its row tells the day as seen from today.
        std::optional<QDateTime> madeAt{};
    };

    // A recordings-list row as the list describes it.
    struct Row {
        std::uint64_t serial = 0;
        QString description;
    };

    // How long the recorder takes to follow; zero means at once, inside the call.
    struct Delays {
        Duration launch{0};
        Duration windowOpen{0};
        Duration record{0};
        Duration done{0};
        Duration renameCommit{0};
        // After a recording ends, until its transcript appears; none: no transcript is made.
        std::optional<Duration> transcript{};
        // Reads of a new transcript's text until it shows all of it.
        int transcriptFillReads = 3;
    };

    struct Faults {
        bool notInstalled = false;
        // Every accessibility call waits out its messaging time-out, then fails.
        bool noAnswer = false;
        bool refuseAllPresses = false;
        // Identifiers or descriptions of controls whose press fails.
        QStringList refusedPresses{};
        // The Record button shows only this long after its window opened.
        Duration recordButtonDelay{0};
        // Each read of the list's children makes new row elements; the earlier ones go stale.
        bool freshRowsEachRead = false;
        bool fieldIgnoresKeys = false;
        // Once this many characters have reached the field since it took the keyboard, it ignores
        // keys for `lasting`, then takes them again.
        struct KeyLapse {
            int afterCharacters = 0;
            Duration lasting{0};
        };
        std::optional<KeyLapse> keyLapse{};
        // While in the background, the first character typed after the field is focused reaches
        // it too, instead of being lost.
        bool keepFirstKeyInBackground = false;
        // Delete is accepted but the recording stays.
        bool deleteKeepsRecording = false;
        // The toolbar shows no Delete button.
        bool hideDeleteButton = false;
        // Return ends the editing without changing the title.
        bool returnKeepsTitle = false;
        // The title field shows this instead of the shown recording's title.
        std::optional<QString> fieldShowsTitle{};
        // Every element that has one of these attributes answers the given value instead.
        std::map<QString, AXValue> attributeOverrides{};
        // Each read of a transcript shows other text than the read before.
        bool transcriptNeverSettles = false;
        // The transcript pane shows no text.
        bool emptyTranscript = false;
        // A pressed row is accepted but neither selected nor shown.
        bool rowPressOpensNothing = false;
        // The window has no recordings list.
        bool noList = false;
    };

    // Keeps its recordings in `storageFolder`, or only in memory when none is given. Its rows tell
    // the days of its own recordings with `dates`.
    StandInRecorder(Runtime& runtime, const DateTexts& dates, QString bundlePath, QString storageFolder = {});
    // Writes what is not yet written.
    ~StandInRecorder();
    StandInRecorder(const StandInRecorder&) = delete;
    StandInRecorder& operator=(const StandInRecorder&) = delete;

    // Process and window.
    const QString& bundlePath() const { return bundlePath_; }
    bool isInstalled() const;
    bool isRunning() const;
    // The running process's id; 0 when not running.
    std::int64_t pid() const;
    int windowCount() const;
    bool isFrontmost() const;
    void setFrontmost(bool frontmost);
    void setFullScreen(bool fullScreen);
    // Launches the recorder, or reopens its window, and calls `completion` after the launch delay
    // with an error text or none; the window follows after the window delay.
    void open(bool activate, std::function<void(std::optional<QString> error)> completion = {});
    void closeWindow();
    // A recording still running is finished first, as the recorder saves it on quitting.
    void quit();

    // Its settings.
    void setLanguage(QString language);
    void setDelays(Delays delays);
    void setFaults(Faults faults);
    Faults faults() const;
    bool answers() const;

    // What a user does in its window.
    void record();
    void done();
    void pause();
    void resume();
    void deleteShown();
    // Adds a recording at the top of the list, as the newest; returns its serial.
    std::uint64_t addRecording(QString title, QString dateText, QString duration,
                               std::optional<QString> transcript = {});
    // A recording made on another device that the list shows now, on top as the newest; its serial.
    std::uint64_t arrive(QString title, QString duration);
    // A transcript that is there complete at once.
    void setTranscript(std::uint64_t serial, QString text);
    // Makes the recording's transcript now, as the recorder does a set time after a recording
    // ends; its text fills in over a few reads.
    void transcribe(std::uint64_t serial);
    // The Transcription button: opens or closes the transcript pane of the shown recording.
    void toggleTranscript();
    void select(std::uint64_t serial);
    // The user edits a recording's title in the window, also the one still recording.
    void retitle(std::uint64_t serial, QString title);

    // What its window shows.
    State state() const;
    // Newest first.
    std::vector<Recording> recordings() const;
    std::vector<Row> rows() const;
    // Moves on whenever a row is added, removed or described differently.
    std::uint64_t rowsVersion() const;
    QStringList rowDescriptions() const;
    std::optional<std::uint64_t> shownSerial() const;
    // None while no title field is shown.
    std::optional<QString> titleFieldValue() const;
    bool titleFieldFocused() const;
    bool transcriptOpen() const;
    // What the transcript pane shows; none while it is not shown.
    std::optional<QString> transcriptPane() const;

    // The accessibility tree, for StandInAccessibility.
    AXError copyAttribute(const AXElement& element, const QString& attribute, AXValue& value);
    AXError setAttribute(const AXElement& element, const QString& attribute, const AXValue& value);
    AXError perform(const AXElement& element, const QString& action);

    // A keyboard event for process `pid`; it reaches the title field when that has the focus.
    void postKey(std::int64_t pid, const KeyEvent& event);

    // Called after every change, on the thread that made it and outside the lock.
    Subscription onChange(std::function<void()> observer);

private:
    class Tree;
    struct TreeNode;
    using Recordings = std::list<Recording>;  // newest first
    struct Ongoing {
        Recording recording;
        Instant startedAt{0};
        Duration pausedFor{0};
        std::optional<Instant> pausedAt;
    };
    struct ObserverList {
        std::mutex mutex;
        std::map<std::uint64_t, std::function<void()>> observers;
        std::uint64_t nextId = 0;
    };

    // Runs `f` under the lock, then what it left for after the lock, then the observers.
    void change(const std::function<void()>& f);
    // Under the lock: the tree of the current state, made again only after a change.
    Tree& tree();
    void build(Tree& tree) const;
    AXError copyAttributeLocked(const AXElement& element, const QString& attribute, AXValue& value, bool& paneRead);
    AXError onNode(const AXElement& element, const std::function<AXError(Tree&, const TreeNode&)>& act);
    void notify();
    // Under the lock: runs `job` now when `d` is zero, else later under the lock on the main executor.
    void later(Duration d, std::function<void()> job);
    void afterUnlock(std::function<void()> job) { afterUnlock_.push_back(std::move(job)); }

    // All below run under the lock.
    void startProcess();
    void openWindow();
    void pressRecord();
    void pressDone();
    void setPaused(bool paused);
    void startRecording();
    void stopRecording();
    void pressDelete();
    void show(std::optional<std::uint64_t> serial);
    void focusTitleField();
    void endEditing();
    // The field ignores keys for a moment in the middle of a name (Faults::keyLapse).
    bool inKeyLapse();
    void key(const KeyEvent& event);
    void commitTitle(std::uint64_t serial, QString title);
    void insertNewest(Recording recording);
    void rowsChanged();
    void recordingsChanged();
    QString nextTitle() const;
    static QString durationText(Duration d);
    QString elapsedText() const;
    // As the list shows it on the day `today`.
    QString rowDescription(const Recording& recording, QDate today) const;
    QString dateTextOf(const Recording& recording, QDate today) const;
    QDate today() const;
    // The text the transcript pane shows now, and a read of it as the accessibility tree answers
    // it, which moves a transcript's filling in on.
    QString paneText() const;
    QString readPane();
    void makeTranscript(std::uint64_t serial);
    std::optional<QString> fieldValue() const;
    bool recordButtonShown() const;
    Recording* find(std::uint64_t serial);
    const Recording* find(std::uint64_t serial) const;
    void numberRow(std::uint64_t serial);
    void forgetRow(std::uint64_t serial);

    // Storage; load() runs before any other thread knows the recorder.
    QString storagePath() const;
    void load();
    void scheduleSave();
    void save(const std::vector<Recording>& recordings) const;

    Runtime& runtime_;
    const DateTexts& dates_;
    const QString bundlePath_;
    const StandInLabels labels_;
    const QString storageFolder_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<ObserverList> observers_ = std::make_shared<ObserverList>();

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> afterUnlock_;
    // Moves on with every change; the tree is made again when it has.
    std::uint64_t generation_ = 0;
    // Shared only because the tree's type is complete just where it is made.
    std::shared_ptr<Tree> tree_;
    std::uint64_t treeGeneration_ = 0;
    // The Record button shows up with time alone, without a change; the rows' days move on at midnight.
    bool treeShowsRecordButton_ = false;
    QDate treeDay_;
    Instant dayCheckedAt_{0};
    mutable std::uint64_t rowsVersion_ = 0;
    mutable QDate rowsDay_;
    bool savePending_ = false;
    QString language_ = "en";
    Delays delays_;
    Faults faults_;

    bool running_ = false;
    std::int64_t pid_ = 0;
    int launches_ = 0;
    bool windowOpen_ = false;
    // Elements belong to one opening of the window; a reopened window has new ones.
    std::uint64_t windowGeneration_ = 0;
    Instant windowOpenedAt_{0};
    bool frontmost_ = false;
    bool fullScreen_ = false;

    Recordings recordings_;
    std::map<std::uint64_t, Recordings::iterator> bySerial_;
    std::uint64_t nextSerial_ = 1;
    // Row elements are numbered; a new number makes the old element stale.
    std::map<std::uint64_t, std::uint64_t> rowNumbers_;  // serial -> row element number
    std::map<std::uint64_t, std::uint64_t> rowSerials_;  // row element number -> serial
    std::uint64_t nextRowNumber_ = 256;
    std::set<std::uint64_t> selected_;
    std::optional<std::uint64_t> shown_;
    bool transcriptOpen_ = false;
    // Transcripts still filling in: serial -> reads so far.
    std::map<std::uint64_t, int> fillReads_;
    int unsettledReads_ = 0;

    std::optional<Ongoing> ongoing_;
    bool starting_ = false;
    bool stopping_ = false;

    // The title field's text while it has the keyboard.
    std::optional<QString> editText_;
    bool allSelected_ = false;
    bool firstKeyPending_ = false;
    int charactersTaken_ = 0;
    std::optional<Instant> lapseEnds_;
};

}  // namespace tellhaven
