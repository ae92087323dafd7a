/*
 * Stands in for the updater's dialogs: each show call appends one line to `shown`, in call order,
 * so a test can compare the whole sequence the updater went through.
 */
#pragma once

#include "shell/UpdateUserDriver.h"

#include <QStringList>

#include <functional>

namespace tellhaven {

// Keeps what the updater showed, one line each, and the download it offered.
class FakeUpdateUser final : public UpdateUserDriver {
public:
    void showChecking() override { shown << "checking"; }
    void showUpToDate() override { shown << "up to date"; }
    void showCheckFailed(const QString& why) override { shown << "couldn't check: " + why; }
    void showUpdateFound(const UpdateRelease& release, const QVersionNumber& current,
                         std::function<void()> download) override {
        shown << QStringLiteral("%1 is available, you have %2: %3")
                     .arg(release.version.toString(), current.toString(), release.notes);
        // Kept so the test can call it to act as the user choosing to download; a later offer
        // replaces the earlier one.
        offeredDownload = std::move(download);
    }
    void showDownloadFailed(const UpdateRelease& release, const QString& why) override {
        shown << "couldn't download " + release.version.toString() + ": " + why;
    }

    QStringList shown;
    std::function<void()> offeredDownload;
};

}  // namespace tellhaven
