#pragma once

#include "app/MenuAction.h"
#include "app/StartPromptController.h"
#include "automation/VoiceMemosAX.h"
#include "runtime/Observed.h"
#include "runtime/Runtime.h"
#include "runtime/Task.h"
#include "services/CalendarWatcher.h"
#include "services/MicWatcher.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tellhaven {

class Accessibility;
class AlertSound;
class AppActivation;
class AudioMeter;
class CallWatcher;
class Diagnostics;
class DockBouncer;
class GlobalHotkey;
class MenuBarController;
class Notifier;
class PanelWindow;
class Permissions;
class Preferences;
class TranscriptFiles;
class UpdateController;
class Workspace;

// The central model: the recording life cycle kept in line with the recorder, the commands that
// operate it, and the state every view reads. Main thread only.
//
// Public `Observed` members are what views read and observe; an assignment notifies only on a
// real change. Views write only `nameText`, `confirmingDelete` and `settingsScrollRequest`.
class AppModel {
public:
    struct Phase {
        struct Idle {
            friend bool operator==(const Idle&, const Idle&) = default;
        };
        struct Recording {
            QString title;  // empty when the recorder shows none
            QDateTime since;
            friend bool operator==(const Recording&, const Recording&) = default;
        };
        struct Naming {
            QString oldTitle;
            double duration = 0;  // seconds, paused time left out
            friend bool operator==(const Naming&, const Naming&) = default;
        };

        std::variant<Idle, Recording, Naming> value;

        static Phase idle() { return {Idle{}}; }
        static Phase recording(QString title, QDateTime since) { return {Recording{std::move(title), std::move(since)}}; }
        static Phase naming(QString oldTitle, double duration) { return {Naming{std::move(oldTitle), duration}}; }
        bool isIdle() const { return std::holds_alternative<Idle>(value); }
        const Recording* recording() const { return std::get_if<Recording>(&value); }
        const Naming* naming() const { return std::get_if<Naming>(&value); }
        friend bool operator==(const Phase&, const Phase&) = default;
    };

    struct RecordingAlert {
        struct StillRecording {
            QString reason;
            bool quiet = false;
            friend bool operator==(const StillRecording&, const StillRecording&) = default;
        };
        struct AutoStop {
            QDateTime deadline;
            friend bool operator==(const AutoStop&, const AutoStop&) = default;
        };

        std::variant<StillRecording, AutoStop> value;

        const StillRecording* stillRecording() const { return std::get_if<StillRecording>(&value); }
        const AutoStop* autoStop() const { return std::get_if<AutoStop>(&value); }
        friend bool operator==(const RecordingAlert&, const RecordingAlert&) = default;
    };

    struct NamingStatus {
        enum class Kind { failed, editing, saving, deleting };
        Kind kind = Kind::editing;
        QString message;  // only for failed

        static NamingStatus failed(QString message) { return {Kind::failed, std::move(message)}; }
        static NamingStatus editing() { return {Kind::editing, {}}; }
        static NamingStatus saving() { return {Kind::saving, {}}; }
        static NamingStatus deleting() { return {Kind::deleting, {}}; }
        bool isBusy() const { return kind == Kind::saving || kind == Kind::deleting; }
        friend bool operator==(const NamingStatus&, const NamingStatus&) = default;
    };

    struct SettingsScroll {
        QString target;  // "diagnostics", "calls"
        QUuid token;     // fresh for each request, so that two requests for one section both count
        friend bool operator==(const SettingsScroll&, const SettingsScroll&) = default;
    };

    // What the model works with; all of it outlives the model.
    struct Services {
        Runtime& runtime;
        Preferences& preferences;
        Accessibility& accessibility;
        Permissions& permissions;
        Workspace& workspace;
        AppActivation& activation;
        Diagnostics& diagnostics;
        VoiceMemosAX& ax;
        AudioMeter& meter;
        CallWatcher& callWatcher;
        DockBouncer& dock;
        StartPromptController& startPrompt;
        MicWatcher& micWatcher;
        CalendarWatcher& calendarWatcher;
        Notifier& notifier;
        AlertSound& alertSound;
        GlobalHotkey& hotkey;
        UpdateController& updates;
        TranscriptFiles& transcripts;
        // Called once, when the menu-bar item is first needed.
        std::function<std::unique_ptr<MenuBarController>(AppModel&)> makeMenuBar;
    };

    explicit AppModel(Services services);
    ~AppModel();
    AppModel(const AppModel&) = delete;
    AppModel& operator=(const AppModel&) = delete;

    // The application's model, installed at launch; tests build their own.
    static AppModel* shared();
    static void setShared(AppModel* model);

    Observed<Phase> phase{Phase::idle()};
    Observed<bool> accessibilityGranted;
    Observed<bool> microphoneGranted;
    Observed<bool> isStarting{false};
    Observed<std::optional<QString>> notice;
    Observed<bool> callHint{false};
    Observed<bool> isPaused{false};
    Observed<std::optional<RecordingAlert>> alert;
    Observed<std::optional<QString>> hotkeyProblem;
    Observed<NamingStatus> namingStatus{NamingStatus::editing()};
    Observed<QString> nameText;
    Observed<bool> confirmingDelete{false};
    Observed<std::optional<SettingsScroll>> settingsScrollRequest;

    AudioMeter& meter() const { return s_.meter; }
    VoiceMemosAX& ax() const { return s_.ax; }

    // Seconds of recording at `t` with paused time left out; 0 outside a recording.
    double elapsed(const QDateTime& t) const;
    bool panelShouldBeHidden() const;
    // Whether the phase shows in its compact form, and the panel's content size for it; the
    // panel's view takes the same size.
    bool useCompact() const;
    QSize layoutSize() const;

    // Registers the defaults; the first call also wires the services and starts the monitor.
    void start();

    void startRecording();
    void stopRecording();
    void togglePause();
    void toggleRecording();
    void showMainWindow(bool activate, bool takeKeyboard);

    void adopt(std::weak_ptr<PanelWindow> window);
    void dismissAlert();
    // A click on the panel's background: dismisses an alert while recording.
    void dragLayerClicked();
    // The panel's right-click menu for the phase; never empty.
    std::vector<MenuAction> dragLayerMenu();
    // The compact recording panel's tool tip; none elsewhere.
    std::optional<QString> dragLayerToolTip() const;
    void offer(const StartPromptController::Prompt& prompt);
    void bringVoiceMemosForward();
    // The same; `done` is called once Voice Memos is in front, or could not be brought there.
    void bringVoiceMemosForward(std::function<void()> done);
    // The system's prompt, then the Accessibility pane of the settings, always.
    void requestAccessibility();
    // Asks while the question is undecided; otherwise opens the Microphone pane of the settings.
    void requestMicrophone();
    // Switching calendar offers on asks for calendar access; the answer is read where it is needed.
    void calendarPromptsToggled(bool on);
    // Before the recorder panel handles a mouse-down: brings this application forward, unless it
    // is in front already or the frontmost application shows a full-screen window.
    void activateFromPanelClick();
    // Runs the self-checks on the engine; the diagnostics log publishes their results.
    void runDiagnostics();

    // Naming a finished recording; each does nothing while a rename or delete runs.
    // Renames the recording to the trimmed `nameText`; a blank name is ignored.
    void submitName();
    void skipNaming();
    // The first call only arms `confirmingDelete`; the second deletes.
    void deleteRecording();

    // Saves the transcript of the row selected in the recorder; one export runs at a time.
    void exportSelectedTranscript();

private:
    struct ExportCandidate {
        QString title;
        QDateTime startedAt;
        std::optional<QString> stamp;
    };

    // Start-up.
    void startHelpers();
    void applyHotkey();
    void launchVoiceMemosIfNeeded();
    void openSettings(const QString& anchor);
    bool frontmostAppIsFullScreen() const;
    static Task<> monitorLoop(AppModel* model, std::weak_ptr<int> alive);
    MenuBarController& menuBar();

    // The monitor.
    // True when the recorder answered.
    Task<bool> tick();
    Task<> checkNamedRecording(std::optional<VoiceMemosAX::Snapshot> snapshot);
    // The user retitled the recording in the recorder: it is still the one being named.
    void followRetitle(const QString& title);
    std::optional<QString> namingStampText() const;
    void beginRecording(const QString& title);
    void setPaused(bool paused);
    void endRecording(const QString& title, const QDateTime& since);
    void startStampLookup();
    Task<> lookUpStamp(QString title, std::uint64_t naming);
    // Waits while the naming's stamp is being looked up; looks again when the recorder was silent.
    Task<> awaitStamp(std::uint64_t naming);
    // Says why a naming without a stamp leaves its recording alone.
    void notIdentified();
    // Brings Voice Memos forward, then gives the keyboard back to the panel.
    Task<> forwardThenRefocus();

    // What the user reads when the recorder does not answer.
    static constexpr const char* noAnswerText = "Voice Memos didn't respond";
    // What the user reads, and the log, when another row looks just like the recording.
    static constexpr const char* alikeText = "Another recording looks the same";
    static constexpr const char* alikeDetail = "Voice Memos lists another recording that nothing tells from this one.";

    // Commands.
    Task<> startAndFollow();
    // A start that the recorder went silent after is reported once a tick has an answer.
    void reportStart(bool recording);
    Task<> stopAndFollow();
    Task<> pauseAndFollow();
    void showNotice(const QString& text, double seconds);
    void clearNotice();
    void cancelNoticeTimer();
    Task<> noticeTimer(double seconds);

    // Naming.
    void resetNaming();
    void finishNaming();
    void recordingGone();
    Task<> saveName(QString name, std::uint64_t naming);
    Task<> deleteNamed(std::uint64_t naming);
    void namingNotDone(const VoiceMemosAX::Result& result, const QString& failedText);
    void failNaming(const QString& message, const std::optional<QString>& detail);
    Task<> revertFailure(QString message);
    bool isNaming(std::uint64_t naming) const { return phase().naming() && namingSerial_ == naming; }

    // Reminders.
    void checkSilence();
    void checkGuards();
    void raiseNudge(const QString& reason, bool quiet);
    void playNudgeSound();
    void updateDock();
    static QString spoken(double seconds);

    // Notifications, all built one way; `offersStop` gives them "Stop recording" and "Keep recording".
    void postNotification(const QString& identifier, const QString& title, const QString& body, bool offersStop);

    // Transcripts.
    void startArmedTranscriptExport();
    Task<> autoExportTranscript(ExportCandidate candidate);
    bool autoExportMayLook() const;
    Task<> exportSelected();

    // Chrome.
    void keepCornerAnchored();
    void followMove();
    void applyChrome();
    void applyLayoutSize();
    void updatePanelVisibility();

    // Offers.
    void considerTipPrompt();
    static Task<> showTipPrompt(AppModel* model, std::weak_ptr<int> alive, QUrl page);
    static StartPromptController::Prompt callPrompt(const MicWatcher::Source& source);
    static StartPromptController::Prompt meetingPrompt(const CalendarWatcher::Meeting& meeting);

    QDateTime now() const { return s_.runtime.wallNow(); }
    std::shared_ptr<PanelWindow> window() const { return window_.lock(); }
    // Callbacks handed to services hold the model weakly through this.
    std::weak_ptr<int> aliveToken() const { return alive_; }

    Services s_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::optional<TaskHandle> noticeTask_;
    std::optional<ExportCandidate> exportCandidate_;
    bool transcriptExportBusy_ = false;
    bool stopRequestedByUs_ = false;
    std::optional<VoiceMemosAX::Stamp> namingStamp_;
    // How the naming's recording is told apart: what was seen as it stopped, and what the stamp
    // lookup found; `running` while it looks.
    std::optional<VoiceMemosAX::Stop> namingStop_;
    VoiceMemosAX::StampLookup::Kind namingLookup_ = VoiceMemosAX::StampLookup::Kind::unanswered;
    bool namingLookupRunning_ = false;
    bool namingLookupStarted_ = false;
    // What the monitor saw of the recording under way, on the continuous clock: the list while it
    // recorded, when a tick last saw no recording before it, when ticks first and last saw it.
    struct RecordingSight {
        std::optional<QStringList> rowsBefore;
        Instant after{};
        Instant firstSeen{};
        Instant lastSeen{};
        bool paused = false;
    };
    RecordingSight sight_;
    // When the last tick that saw no recording asked the recorder.
    Instant lastQuietAsk_{};
    // A start whose outcome the recorder did not tell before it went silent.
    bool startUnconfirmed_ = false;
    // The rename or delete under way; withdrawn when its naming ends, so it types and presses no more.
    std::optional<TaskHandle> namingAction_;
    int namingMisses_ = 0;
    // Tells one naming from the next, also when both have the same title.
    std::uint64_t namingSerial_ = 0;
    std::weak_ptr<PanelWindow> window_;
    // The panel's frame as last seen or set here; empty until a panel is adopted.
    QRect lastFrame_;
    // True only while the model itself moves the panel.
    bool adjustingFrame_ = false;
    std::optional<TaskHandle> monitor_;
    int missedTicks_ = 0;
    std::unique_ptr<MenuBarController> menuBar_;
    bool pinnedOpen_ = false;
    bool silenceBounce_ = false;
    double pausedAccumulated_ = 0;
    std::optional<QDateTime> pausedSince_;
    double nextLengthNudge_ = 0;
    bool quietNudged_ = false;
    // The countdown's end on the continuous clock; the alert's deadline is the wall-clock date shown.
    Instant countdownEnd_{};
    // The silence, in seconds, at which the countdown stopped the recording; none once sound is heard.
    std::optional<double> stoppedAfterSilence_;
    // The minutes "Recording stopped" names, due once the countdown's stop has ended the recording.
    std::optional<int> stopNoticeMinutes_;
    std::vector<qint64> registeredHotkey_;
    Subscription preferencesObservation_;
};

}  // namespace tellhaven
