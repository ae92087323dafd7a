#pragma once

#include "platform/UpdateFeed.h"

#include <QString>
#include <QVersionNumber>

#include <functional>

namespace tellhaven {

// What the updater shows the user: one window whose content each call replaces, brought forward.
class UpdateUserDriver {
public:
    virtual ~UpdateUserDriver() = default;
    // "Checking for updates…"
    virtual void showChecking() = 0;
    // "You're up to date."
    virtual void showUpToDate() = 0;
    // "Couldn't check for updates." and why.
    virtual void showCheckFailed(const QString& why) = 0;
    // "Tellhaven X is available. You have Y." with the release notes; "Download…" closes the window
    // and calls `download`, "Later" only closes it.
    virtual void showUpdateFound(const UpdateRelease& release, const QVersionNumber& current,
                                 std::function<void()> download) = 0;
    // "Couldn't download Tellhaven X." and why.
    virtual void showDownloadFailed(const UpdateRelease& release, const QString& why) = 0;
};

}  // namespace tellhaven
