#include "platform/standin/StandInWorkspace.h"

#include <QCoreApplication>

namespace tellhaven {

StandInWorkspace::StandInWorkspace(StandInRecorder& recorder, std::function<void(const QUrl&)> openLink)
    : recorder_(recorder), openLink_(std::move(openLink)) {}

RunningApplication StandInWorkspace::tellhaven() {
    return RunningApplication{QCoreApplication::applicationPid(), tellhavenBundleIdentifier, "Tellhaven"};
}

std::optional<RunningApplication> StandInWorkspace::recorderApplication() const {
    const auto pid = recorder_.pid();
    // A pid of zero means the recorder is not running, so it is left out.
    if (pid == 0) return std::nullopt;
    return RunningApplication{pid, StandInRecorder::bundleIdentifier, StandInRecorder::localizedName};
}

void StandInWorkspace::setFrontmostApplication(std::optional<RunningApplication> app) {
    const bool recorder = app && app->bundleIdentifier == StandInRecorder::bundleIdentifier;
    // Making the recorder frontmost keeps behindRecorder_, so the previous application is
    // frontmost again once the recorder loses front. A null app clears it.
    if (!recorder) {
        std::lock_guard lock(mutex_);
        behindRecorder_ = std::move(app);
    }
    recorder_.setFrontmost(recorder);
}

std::vector<StandInWorkspace::OpenCall> StandInWorkspace::openCalls() const {
    std::lock_guard lock(mutex_);
    return openCalls_;
}

std::vector<QUrl> StandInWorkspace::openedURLs() const {
    std::lock_guard lock(mutex_);
    return openedURLs_;
}

void StandInWorkspace::startApplication(RunningApplication app) {
    std::lock_guard lock(mutex_);
    others_.push_back(std::move(app));
}

void StandInWorkspace::openWindow(const QString& owner) {
    std::lock_guard lock(mutex_);
    otherWindows_ << owner;
}

void StandInWorkspace::closeWindow(const QString& owner) {
    std::lock_guard lock(mutex_);
    // removeOne drops only the first window of that owner; any others stay.
    otherWindows_.removeOne(owner);
}

QStringList StandInWorkspace::windowOwners() const {
    std::lock_guard lock(mutex_);
    return otherWindows_;
}

std::vector<RunningApplication> StandInWorkspace::runningApplications(const QString& bundleIdentifier) {
    std::vector<RunningApplication> found;
    for (auto& app : allRunningApplications())
        if (app.bundleIdentifier == bundleIdentifier) found.push_back(std::move(app));
    return found;
}

std::vector<RunningApplication> StandInWorkspace::allRunningApplications() {
    // The order is Tellhaven, the recorder, then the started applications. The recorder is read
    // before the lock is taken.
    std::vector<RunningApplication> all{tellhaven()};
    if (auto recorder = recorderApplication()) all.push_back(*recorder);
    std::lock_guard lock(mutex_);
    all.insert(all.end(), others_.begin(), others_.end());
    return all;
}

std::optional<QString> StandInWorkspace::urlForApplication(const QString& bundleIdentifier) {
    // Only the recorder's bundle resolves, and only while it is installed.
    if (bundleIdentifier != StandInRecorder::bundleIdentifier || !recorder_.isInstalled()) return std::nullopt;
    return recorder_.bundlePath();
}

void StandInWorkspace::openApplication(const QString& url, bool activates,
                                       std::function<void(std::optional<QString>)> completion) {
    {
        std::lock_guard lock(mutex_);
        // The call is recorded before the url is checked, so failed opens show in openCalls too.
        openCalls_.push_back({url, activates});
    }
    if (url != recorder_.bundlePath()) {
        // Any url but the recorder's bundle path fails through the completion, if one was given.
        if (completion) completion(QString("The application at “%1” can’t be opened.").arg(url));
        return;
    }
    recorder_.open(activates, std::move(completion));
}

std::optional<RunningApplication> StandInWorkspace::frontmostApplication() {
    if (recorder_.isFrontmost()) return recorderApplication();
    std::lock_guard lock(mutex_);
    return behindRecorder_;
}

void StandInWorkspace::openURL(const QUrl& url) {
    {
        std::lock_guard lock(mutex_);
        openedURLs_.push_back(url);
    }
    // The link is forwarded outside the lock.
    if (openLink_) openLink_(url);
}

}  // namespace tellhaven
