#pragma once

#include "platform/Processes.h"

#include <map>

namespace tellhaven {

// A process table scripted by the test: each process with its parent and the application it is.
class FakeProcesses final : public Processes {
public:
    struct Process {
        std::int64_t parent = 1;
        std::optional<ProcessApplication> application;
    };

    std::optional<ProcessApplication> application(std::int64_t pid) override {
        const auto found = table.find(pid);
        return found == table.end() ? std::nullopt : found->second.application;
    }
    std::optional<std::int64_t> parent(std::int64_t pid) override {
        const auto found = table.find(pid);
        if (found == table.end()) return std::nullopt;
        return found->second.parent;
    }
    std::optional<ProcessApplication> runningApplication(const QString& bundleIdentifier) override {
        for (const auto& [pid, process] : table)
            if (process.application && process.application->bundleIdentifier == bundleIdentifier)
                return process.application;
        return std::nullopt;
    }
    std::optional<QString> applicationName(const QString& bundleIdentifier) override {
        const auto found = names.find(bundleIdentifier);
        return found == names.end() ? std::nullopt : std::optional(found->second);
    }

    std::map<std::int64_t, Process> table;
    // The applications known by identifier, running or not.
    std::map<QString, QString> names;
};

}  // namespace tellhaven
