#pragma once

#include "platform/SystemInfo.h"

namespace tellhaven {

// The version and build this executable was made with; the distribution and kernel it runs on; the
// languages of the user's locale settings.
class DesktopSystemInfo final : public SystemInfo {
public:
    // An empty version or build reads as unknown.
    DesktopSystemInfo(QString version, QString build);

    std::optional<QString> applicationVersion() override;
    std::optional<QString> applicationBuild() override;
    QString operatingSystem() override;
    QStringList preferredLanguages() override;

private:
    QString version_;
    QString build_;
};

}  // namespace tellhaven
