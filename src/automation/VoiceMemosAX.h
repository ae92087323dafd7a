#pragma once

#include "platform/Accessibility.h"
#include "platform/KeyEvents.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "runtime/Runtime.h"
#include "runtime/Task.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tellhaven {

class Diagnostics;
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
        enum class Kind { ok, notFound, gone, failed };
        Kind kind = Kind::ok;
        QString message;  // only for failed

        static Result ok() { return {Kind::ok, {}}; }
        static Result notFound() { return {Kind::notFound, {}}; }
        static Result gone() { return {Kind::gone, {}}; }
        static Result failed(QString message) { return {Kind::failed, std::move(message)}; }
        friend bool operator==(const Result&, const Result&) = default;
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
    };

    struct Snapshot {
        bool isRunning = false;
        bool isRecording = false;
        bool isPaused = false;
        std::optional<QString> title;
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
    Task<std::optional<QString>> stamp(QString forTitle);
    // None when the recorder gives no usable answer.
    Task<std::optional<bool>> recordingExists(QString stamp);
    Task<Result> rename(QString from, QString to, std::optional<QString> stamp);
    Task<Result> deleteRecording(QString old, std::optional<QString> stamp);

    // One walk over every window; none when the recorder is not running or gives no answer.
    std::optional<Scan> scanAll();

private:
    std::optional<RunningApplication> runningApp();
    // Opens the recorder (also when it runs) without bringing it forward; false when it is not installed.
    Task<bool> launch();
    AXElement applicationElement(const RunningApplication& app);
    std::optional<QString> string(const AXElement& element, const QString& attribute);
    bool boolean(const AXElement& element, const QString& attribute);
    std::vector<AXElement> children(const AXElement& element);
    std::vector<AXElement> windows();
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
    // One look for Record or Done; none when it found neither.
    std::optional<Result> startCheck();
    bool stopNow();
    Task<std::optional<QString>> stampOnActor(QString title);
    std::optional<bool> recordingExistsNow(const QString& stamp);
    Task<Result> renameOnActor(QString old, QString name, std::optional<QString> stamp);
    Task<Result> deleteOnActor(QString old, std::optional<QString> stamp);

    // What lets a scan count as showing the recording.
    enum class Proof {
        // The field shows the old title, or the newest row begins with the field's value and holds
        // the stamp when one is known.
        titleOrStamp,
        // The newest row is selected, begins with the field's value and holds the stamp: an older
        // recording with the same title cannot pass for it.
        stamp,
    };
    // Whether the scan's rows hold `stamp`; none when the recorder shows neither a list nor a recording.
    static std::optional<bool> listsStamp(const std::optional<Scan>& scan, const QString& stamp);
    static int rowsHolding(const QStringList& rows, const QString& stamp);
    // A stamp is known and the list no longer holds it.
    bool isGone(const std::optional<QString>& stamp);
    bool isTarget(const Scan& scan, const QString& old, const std::optional<QString>& stamp, Proof proof);
    // Brings the recorder to show the recording; the scan that shows it, or none after the last pass.
    Task<std::optional<Scan>> waitForTarget(QString old, std::optional<QString> stamp, Proof proof);
    std::optional<QString> titleFieldValue(const Scan& scan);
    // After Delete was pressed on `target`: whether the scan shows the recording removed.
    bool isDeleted(const std::optional<Scan>& scan, const Scan& target, const QString& old,
                   const std::optional<QString>& stamp);

    // Typing into the recorder's focused field; the pauses between events hold the actor.
    // The name as it is typed and must read back: trimmed, each control character or line break a space.
    static QString typedName(const QString& name);
    // User-perceived characters, each as its UTF-16 units.
    static QStringList characters(const QString& text);
    void postKeystroke(std::int64_t pid, std::uint16_t keyCode, std::uint64_t flags);
    void typeText(std::int64_t pid, const QString& text);

    Platform p_;
};

}  // namespace tellhaven
