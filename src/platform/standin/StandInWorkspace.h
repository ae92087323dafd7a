#pragma once

#include "platform/Workspace.h"
#include "platform/standin/StandInRecorder.h"

#include <mutex>

namespace tellhaven {

// The desktop as this build has it: Tellhaven itself, the stand-in recorder and the applications
// the stand-in starts.
class StandInWorkspace final : public Workspace {
public:
    static constexpr const char* tellhavenBundleIdentifier = "com.ardenwick.tellhaven";

    struct OpenCall {
        QString url;
        bool activates = false;
        friend bool operator==(const OpenCall&, const OpenCall&) = default;
    };

    // `openLink` hands links to the real desktop; without it they are only recorded.
    explicit StandInWorkspace(StandInRecorder& recorder, std::function<void(const QUrl&)> openLink = {});

    // This process, as the workspace lists it.
    static RunningApplication tellhaven();

    // Brings `app` to the front; the stand-in when it is the recorder, else another application
    // that stays in front while the recorder is behind. None: nothing is in front.
    void setFrontmostApplication(std::optional<RunningApplication> app);
    std::vector<OpenCall> openCalls() const;
    // Another application starts; it runs from now on.
    void startApplication(RunningApplication app);
    // Another application shows a window on screen, or closes one, by its owner name.
    void openWindow(const QString& owner);
    void closeWindow(const QString& owner);
    // The owner of each window the other applications show, once per window.
    QStringList windowOwners() const;
    std::vector<QUrl> openedURLs() const;

    std::vector<RunningApplication> runningApplications(const QString& bundleIdentifier) override;
    std::vector<RunningApplication> allRunningApplications() override;
    std::optional<QString> urlForApplication(const QString& bundleIdentifier) override;
    void openApplication(const QString& url, bool activates,
                         std::function<void(std::optional<QString> error)> completion) override;
    std::optional<RunningApplication> frontmostApplication() override;
    void openURL(const QUrl& url) override;

private:
    std::optional<RunningApplication> recorderApplication() const;

    StandInRecorder& recorder_;
    const std::function<void(const QUrl&)> openLink_;
    mutable std::mutex mutex_;
    std::optional<RunningApplication> behindRecorder_ = tellhaven();
    std::vector<RunningApplication> others_;
    QStringList otherWindows_;
    std::vector<OpenCall> openCalls_;
    std::vector<QUrl> openedURLs_;
};

}  // namespace tellhaven
