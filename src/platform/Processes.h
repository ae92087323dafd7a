#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tellhaven {

// An application as one of its processes shows it.
struct ProcessApplication {
    QString bundleIdentifier;
    QString localizedName;  // empty when it has none
    // An ordinary application the user runs, not a helper of one.
    bool regular = true;
    friend bool operator==(const ProcessApplication&, const ProcessApplication&) = default;
};

// The system's process table, as far as it tells which application a process belongs to.
class Processes {
public:
    virtual ~Processes() = default;
    // The application `pid` is; none for a process of no application we know, or one gone.
    virtual std::optional<ProcessApplication> application(std::int64_t pid) = 0;
    // None when the process is gone or its record cannot be read.
    virtual std::optional<std::int64_t> parent(std::int64_t pid) = 0;
    // A running application with this identifier, if any.
    virtual std::optional<ProcessApplication> runningApplication(const QString& bundleIdentifier) = 0;
    // The name of an application we know by this identifier, running or not.
    virtual std::optional<QString> applicationName(const QString& bundleIdentifier) = 0;
};

}  // namespace tellhaven
