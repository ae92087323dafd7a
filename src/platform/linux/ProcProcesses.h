#pragma once

#include "platform/Processes.h"

namespace tellhaven {

// The kernel's process table under /proc. A process is an application we know when its Flatpak
// id, or else its program's file name, is in our table of call applications and browsers.
class ProcProcesses final : public Processes {
public:
    std::optional<ProcessApplication> application(std::int64_t pid) override;
    std::optional<std::int64_t> parent(std::int64_t pid) override;
    std::optional<ProcessApplication> runningApplication(const QString& bundleIdentifier) override;
    std::optional<QString> applicationName(const QString& bundleIdentifier) override;

    // The application known by a Flatpak id or a program's file name.
    static std::optional<ProcessApplication> known(const QString& name);
};

}  // namespace tellhaven
