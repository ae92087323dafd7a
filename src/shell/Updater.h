#pragma once

#include "platform/UpdateFeed.h"
#include "runtime/Runtime.h"
#include "runtime/Task.h"

#include <QDateTime>
#include <QString>
#include <QVersionNumber>

#include <memory>
#include <optional>

namespace tellhaven {

class Preferences;
class UpdateUserDriver;
class Workspace;

// The software updater: checks the signed feed on request or, while automatic checks are on, at
// most once a day, and offers a newer release for download. A download is only saved in the
// Downloads folder, which then opens; it is never unpacked, run or installed. Main thread only.
class Updater {
public:
    struct Services {
        Runtime& runtime;
        Preferences& preferences;  // keeps the time of the last check across launches
        UpdateFeed& feed;
        UpdateUserDriver& user;
        Workspace& workspace;
        QVersionNumber current;
        QString downloads;
    };

    static constexpr double checkInterval = 24 * 3600;

    explicit Updater(Services services);
    ~Updater();
    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // Automatic checks run only once the updater has started; they are off until switched on.
    void start();
    bool started() const { return started_; }
    bool automaticallyChecksForUpdates() const { return automatic_; }
    void setAutomaticallyChecksForUpdates(bool on);

    // Checks now and shows every outcome; while a check runs, it shows that one's.
    void checkForUpdates();

    // The file name for a release: the archive address's last segment when that is a plain name.
    static QString downloadName(const UpdateRelease& release);

private:
    void scheduleAutomaticChecks();
    Task<> automaticChecks(std::weak_ptr<int> alive);
    Task<> check(bool shown, std::weak_ptr<int> alive);
    Task<> download(UpdateRelease release, std::weak_ptr<int> alive);
    // How long until the next automatic check is due: none since a day ago, or never one (a stored
    // time in the future counts as never), is now.
    Duration untilNextCheck() const;

    Services s_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool started_ = false;
    bool automatic_ = false;
    bool checking_ = false;
    // The user asked while a check ran: its outcome is shown.
    bool shown_ = false;
    std::optional<TaskHandle> schedule_;
};

}  // namespace tellhaven
