#pragma once

#include "automation/Diagnostics.h"
#include "automation/VoiceMemosAX.h"
#include "automation/VoiceMemosLabels.h"
#include "platform/StandInFixture.h"
#include "platform/linux/PlistBundles.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeSystemLog.h"
#include "support/QtPrinters.h"

#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

namespace tellhaven {

inline void PrintTo(const VoiceMemosAX::Result& result, std::ostream* out) {
    static const char* const kinds[] = {"ok", "notFound", "gone", "failed", "noAnswer", "alike"};
    *out << kinds[static_cast<int>(result.kind)];
    if (result.kind == VoiceMemosAX::Result::Kind::failed) *out << "(\"" << result.message.toStdString() << "\")";
}

inline void PrintTo(const VoiceMemosAX::Stamp& s, std::ostream* out) {
    *out << '"' << s.text.toStdString() << "\" shared by " << s.sharedBy << ", detail \"" << s.detail.toStdString() << '"';
}

inline void PrintTo(const VoiceMemosAX::StampLookup::Kind& kind, std::ostream* out) {
    static const char* const kinds[] = {"stamp", "unlisted", "alike", "unknown", "unanswered"};
    *out << kinds[static_cast<int>(kind)];
}

inline void PrintTo(const VoiceMemosAX::StampLookup& l, std::ostream* out) {
    PrintTo(l.kind, out);
    if (l.stamp) {
        *out << ' ';
        PrintTo(*l.stamp, out);
        *out << " titled \"" << l.title.toStdString() << '"';
    }
}

inline void PrintTo(const VoiceMemosAX::Presence& p, std::ostream* out) {
    *out << (p.listed ? "listed as \"" + p.title.toStdString() + '"' : std::string(p.alike ? "alike" : "missing"));
}

inline void PrintTo(const VoiceMemosAX::RowInfo& row, std::ostream* out) {
    *out << "{\"" << row.key.title.toStdString() << "\", \"" << row.key.when.toStdString() << "\""
         << (row.ready ? ", ready" : "") << (row.selected ? ", selected" : "") << "}";
}

inline void PrintTo(const VoiceMemosAX::TranscriptResult& result, std::ostream* out) {
    static const char* const kinds[] = {"saved", "notReady", "missing", "failed"};
    *out << kinds[static_cast<int>(result.kind)] << "(\"" << result.key.title.toStdString() << "\", \""
         << result.text.toStdString() << "\")";
}

inline void PrintTo(const VoiceMemosAX::Snapshot& s, std::ostream* out) {
    *out << "{running " << s.isRunning << ", recording " << s.isRecording << ", paused " << s.isPaused << ", title "
         << (s.title ? '"' + s.title->toStdString() + '"' : std::string("none")) << "}";
}

// Hands every key event on, keeping it with the virtual time it was posted at.
class KeyEventsLog final : public KeyEvents {
public:
    struct Posted {
        Instant at;
        std::int64_t pid;
        KeyEvent event;
    };

    KeyEventsLog(KeyEvents& next, Runtime& runtime) : next_(next), runtime_(runtime) {}
    void postToPid(std::int64_t pid, const KeyEvent& event) override {
        posted.push_back({runtime_.now(), pid, event});
        next_.postToPid(pid, event);
    }

    // The texts of the typed characters' key-downs, in order.
    QStringList typed() const {
        QStringList texts;
        for (const auto& p : posted)
            if (p.event.keyDown && !p.event.text.isEmpty()) texts << p.event.text;
        return texts;
    }
    // What was typed before each Return, joined.
    QStringList committed() const {
        QStringList lines;
        QString line;
        for (const auto& p : posted) {
            if (!p.event.keyDown) continue;
            if (p.event.keyCode == keyCodeReturn) {
                lines << line;
                line.clear();
            }
            line += p.event.text;
        }
        return lines;
    }

    std::vector<Posted> posted;

private:
    KeyEvents& next_;
    Runtime& runtime_;
};

// The engine on virtual time, driving the stand-in recorder through its real platform services.
class EngineFixture : public StandInFixture {
public:
    PlistBundles bundles;
    VoiceMemosLabels labels{workspace, bundles};
    FakeSystemLog log;
    FakeSystemInfo system;
    // What the report says of the microphone; a model fixture answers with the model's permission.
    std::function<bool()> microphoneGranted = [] { return true; };
    Diagnostics diagnostics{{scheduler, ax, workspace, bundles, system, [this] { return microphoneGranted(); }}};
    KeyEventsLog postedKeys{keys, scheduler};
    VoiceMemosAX engine{{scheduler, ax, postedKeys, workspace, labels, log, diagnostics}};

    template <class T>
    using ValueOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    // An operation started from the main executor; `value` is set when it has returned, at `at`.
    template <class T>
    struct Pending {
        std::optional<ValueOf<T>> value;
        Instant at{0};
    };

    // Queues `task` on the main executor, as the model starts its operations.
    template <class T>
    std::shared_ptr<Pending<T>> spawnOnMain(Task<T> task) {
        auto pending = std::make_shared<Pending<T>>();
        spawn(scheduler.main(), capture(std::move(task), pending, scheduler));
        return pending;
    }
    // The same, and runs what is ready at once.
    template <class T>
    std::shared_ptr<Pending<T>> start(Task<T> task) {
        auto pending = spawnOnMain(std::move(task));
        scheduler.runUntilIdle();
        return pending;
    }

    // Moves time on in small steps until the operation has returned; `returnedAt` is when it did.
    template <class T>
    void finish(Pending<T>& pending, double limit = 120) {
        const Instant deadline = scheduler.now() + seconds(limit);
        while (!pending.value && scheduler.now() < deadline) scheduler.advanceBy(seconds(0.01));
        if (!pending.value) throw std::runtime_error("the operation never returned");
        returnedAt = pending.at;
    }

    template <class T>
    ValueOf<T> run(Task<T> task, double limit = 120) {
        auto pending = start(std::move(task));
        finish(*pending, limit);
        return std::move(*pending->value);
    }

    Instant returnedAt{0};

    // The diagnostics notes written so far, without their times.
    QStringList notes() {
        scheduler.runUntilIdle();
        QStringList texts;
        for (const QString& line : diagnostics.events.get()) texts << line.section(QStringLiteral("  "), 1);
        return texts;
    }
    QStringList logLines(SystemLog::Level level) const {
        QStringList texts;
        for (const auto& line : log.lines)
            if (line.level == level) texts << line.message;
        return texts;
    }

    // The date text, and so the stamp, of the `i`th recording that `showRecordings` adds.
    static QString dateText(int i) { return QString("14 Mar 2026 at 09:%1").arg(i, 2, 10, QChar('0')); }
    // That recording's stamp, as read when `sharedBy` rows held it.
    static VoiceMemosAX::Stamp stampAt(int i, int sharedBy = 1) { return {dateText(i), sharedBy, {}}; }
    // The same as the engine reads it from the recording's row, which lasts `duration`.
    static VoiceMemosAX::Stamp stampRead(int i, int sharedBy, const QString& duration) {
        return {dateText(i), sharedBy, dateText(i) + ", " + duration};
    }

    // The recorder running in the background with these recordings, the last one newest, selected
    // and shown. Their serials, oldest first.
    std::vector<std::uint64_t> showRecordings(const QStringList& titles) {
        launch();
        std::vector<std::uint64_t> serials;
        for (int i = 0; i < titles.size(); ++i) serials.push_back(recorder.addRecording(titles[i], dateText(i), "0:30"));
        if (!serials.empty()) recorder.select(serials.back());
        return serials;
    }
    void bringRecorderForward() {
        workspace.setFrontmostApplication(
            RunningApplication{recorder.pid(), StandInRecorder::bundleIdentifier, StandInRecorder::localizedName});
    }
    // The recorder's titles, newest first.
    QStringList titles() const {
        QStringList found;
        for (const auto& recording : recorder.recordings()) found << recording.title;
        return found;
    }
    // Runs `job` on the main executor `secs` from now, as a user acting meanwhile would.
    void after(double secs, std::function<void()> job) {
        scheduler.schedule(scheduler.now() + seconds(secs), scheduler.main(), std::move(job));
    }

private:
    template <class T>
    static Task<> capture(Task<T> task, std::shared_ptr<Pending<T>> pending, Runtime& runtime) {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            pending->value.emplace();
        } else {
            pending->value.emplace(co_await std::move(task));
        }
        pending->at = runtime.now();
    }
};

}  // namespace tellhaven
