#pragma once

#include "runtime/Task.h"
#include "services/MicWatcher.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tellhaven {

class MicUsage;
class Preferences;
class Processes;
class Runtime;

// Every 2 s asks which processes capture a microphone, maps each to the application it belongs
// to, and reports the call applications (and, when allowed, the browsers) that the last answer
// did not hold. Main thread only.
class MicUseWatcher final : public MicWatcher {
public:
    static const QSet<QString> callApps;
    static const QSet<QString> browsers;

    MicUseWatcher(Runtime& runtime, Preferences& preferences, MicUsage& usage, Processes& processes);
    ~MicUseWatcher() override;
    MicUseWatcher(const MicUseWatcher&) = delete;
    MicUseWatcher& operator=(const MicUseWatcher&) = delete;

    void start() override;

    // The applications capturing sound now, one entry per capturing process; none when the
    // question went unanswered.
    Task<std::optional<std::vector<Source>>> currentInputApps();

private:
    Task<> poll(std::weak_ptr<int> alive);
    std::optional<Source> owningApp(std::int64_t pid);

    Runtime& runtime_;
    Preferences& preferences_;
    MicUsage& usage_;
    Processes& processes_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::optional<TaskHandle> task_;
    // The applications seen at the last answered poll; none until a baseline is taken.
    std::optional<QSet<QString>> active_;
};

}  // namespace tellhaven
