#pragma once

#include "runtime/Observed.h"
#include "runtime/Task.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <vector>

namespace tellhaven {

class Accessibility;
class Bundles;
class Runtime;
class SystemInfo;
class VoiceMemosAX;
class Workspace;

// The application's in-memory record of what happened, its self-checks and the report the user
// can copy. Lives on the main thread.
class Diagnostics {
public:
    struct Platform {
        Runtime& runtime;
        Accessibility& accessibility;
        Workspace& workspace;
        Bundles& bundles;
        SystemInfo& system;
        // The model's microphone permission, read when a report is made.
        std::function<bool()> microphoneGranted;
    };

    // One self-check's result; every result has an id of its own, so two runs never share rows.
    struct Check {
        QUuid id = QUuid::createUuid();
        QString name;
        bool ok = false;
        QString detail;
        friend bool operator==(const Check&, const Check&) = default;
    };

    explicit Diagnostics(Platform platform);

    // The instance the whole application writes to; installed once by main() or a test fixture.
    static Diagnostics& shared();
    static void setShared(Diagnostics* instance);

    // Appends "HH:mm:ss  message" (local time) and keeps only the newest lines.
    void record(const QString& message);

    // Runs the self-checks, the recorder's own on the engine's actor, and publishes them in
    // `checks`. A call while a run is under way returns at once.
    Task<> runChecks(VoiceMemosAX& ax);

    // Versions, permissions, the last checks and the recent events, as plain text.
    QString report() const;

    // Oldest first.
    Observed<QStringList> events;
    // The last completed run's results; the previous ones stay until a run ends.
    Observed<std::vector<Check>> checks;
    Observed<bool> checking{false};

private:
    Platform p_;
};

}  // namespace tellhaven
