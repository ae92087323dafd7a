#pragma once

#include "platform/Workspace.h"

#include <QMap>
#include <QUrl>

#include <vector>

namespace tellhaven {

// A desktop scripted by the test: which applications run and where they are installed.
// Opening an application is recorded and answered at once with `openError`; links are recorded.
class FakeWorkspace final : public Workspace {
public:
    struct OpenCall {
        QString url;
        bool activates;
        friend bool operator==(const OpenCall&, const OpenCall&) = default;
    };

    std::vector<RunningApplication> runningApplications(const QString& bundleIdentifier) override {
        return running.value(bundleIdentifier);
    }
    std::vector<RunningApplication> allRunningApplications() override {
        std::vector<RunningApplication> all;
        for (const auto& apps : running) all.insert(all.end(), apps.begin(), apps.end());
        return all;
    }
    std::optional<QString> urlForApplication(const QString& bundleIdentifier) override {
        if (!locations.contains(bundleIdentifier)) return {};
        return locations.value(bundleIdentifier);
    }
    void openApplication(const QString& url, bool activates,
                         std::function<void(std::optional<QString> error)> completion) override {
        opened.push_back({url, activates});
        completion(openError);
    }
    std::optional<RunningApplication> frontmostApplication() override { return frontmost; }
    void openURL(const QUrl& url) override { openedURLs.push_back(url); }

    QMap<QString, std::vector<RunningApplication>> running;  // by bundle identifier
    QMap<QString, QString> locations;                         // by bundle identifier
    std::optional<RunningApplication> frontmost;
    std::optional<QString> openError;
    std::vector<OpenCall> opened;
    std::vector<QUrl> openedURLs;
};

}  // namespace tellhaven
