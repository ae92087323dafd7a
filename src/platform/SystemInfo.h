#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tellhaven {

// What this application and the system it runs on say about themselves.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    // This application's version and build number; none when unknown.
    virtual std::optional<QString> applicationVersion() = 0;
    virtual std::optional<QString> applicationBuild() = 0;
    // The operating system's name and version, as one line.
    virtual QString operatingSystem() = 0;
    // The user's preferred languages, most preferred first.
    virtual QStringList preferredLanguages() = 0;
};

}  // namespace tellhaven
