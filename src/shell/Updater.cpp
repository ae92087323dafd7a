#include "shell/Updater.h"

#include "platform/Preferences.h"
#include "platform/Workspace.h"
#include "shell/UpdateUserDriver.h"

#include <QRegularExpression>

#include <algorithm>

namespace tellhaven {

namespace {

// The framework's own entry in the preferences, not one of the application's settings.
constexpr auto lastCheckKey = "lastUpdateCheck";

}  // namespace

Updater::Updater(Services services) : s_(std::move(services)) {}

Updater::~Updater() {
    if (schedule_) schedule_->cancel();
}

void Updater::start() {
    if (started_) return;
    started_ = true;
    scheduleAutomaticChecks();
}

void Updater::setAutomaticallyChecksForUpdates(bool on) {
    if (on == automatic_) return;
    automatic_ = on;
    scheduleAutomaticChecks();
}

void Updater::checkForUpdates() { spawn(s_.runtime.main(), check(true, alive_)); }

void Updater::scheduleAutomaticChecks() {
    if (schedule_) schedule_->cancel();
    schedule_.reset();
    if (started_ && automatic_) schedule_ = spawn(s_.runtime.main(), automaticChecks(alive_));
}

Task<> Updater::automaticChecks(std::weak_ptr<int> alive) {
    for (;;) {
        // Awaited apart from the test: g++ 12 miscompiles an await inside a loop condition.
        bool cancelled = co_await currentTaskCancelled();
        if (cancelled || alive.expired()) co_return;
        const Duration wait = untilNextCheck();
        if (wait > Duration(0)) {
            co_await sleepFor(wait);
            continue;
        }
        co_await check(false, alive);
    }
}

Duration Updater::untilNextCheck() const {
    const std::optional<QString> stored = s_.preferences.stringValue(lastCheckKey);
    const QDateTime last = stored ? QDateTime::fromString(*stored, Qt::ISODateWithMs) : QDateTime();
    if (!last.isValid()) return Duration(0);
    const double since = last.msecsTo(s_.runtime.wallNow()) / 1000.0;
    // A check "in the future" was stored by a clock that ran ahead: waiting for that date could
    // mean months without a check, so it counts as never.
    if (since < 0) return Duration(0);
    return seconds(std::max(checkInterval - since, 0.0));
}

Task<> Updater::check(bool shown, std::weak_ptr<int> alive) {
    if (shown) {
        shown_ = true;
        s_.user.showChecking();
    }
    if (checking_) co_return;
    checking_ = true;
    s_.preferences.setValue(lastCheckKey, s_.runtime.wallNow().toUTC().toString(Qt::ISODateWithMs));

    UpdateFeed& feed = s_.feed;
    CallbackAwaiter<UpdateFeed::Fetched> fetched([&feed](std::function<void(UpdateFeed::Fetched)> done) {
        feed.fetch(std::move(done));
    });
    const UpdateFeed::Fetched answer = co_await fetched;
    if (alive.expired()) co_return;
    checking_ = false;
    // Automatic checks speak only of a newer release.
    const bool showEveryOutcome = std::exchange(shown_, false);

    if (!answer.release) {
        if (showEveryOutcome) s_.user.showCheckFailed(answer.problem);
        co_return;
    }
    // Missing parts count as zero: 0.1.0.0 is 0.1.0.
    if (answer.release->version.normalized() <= s_.current.normalized()) {
        if (showEveryOutcome) s_.user.showUpToDate();
        co_return;
    }
    const UpdateRelease release = *answer.release;
    s_.user.showUpdateFound(release, s_.current, [this, release, alive] {
        if (!alive.expired()) spawn(s_.runtime.main(), download(release, alive));
    });
}

Task<> Updater::download(UpdateRelease release, std::weak_ptr<int> alive) {
    UpdateFeed& feed = s_.feed;
    const QString folder = s_.downloads;
    const QString name = downloadName(release);
    CallbackAwaiter<UpdateFeed::Saved> saved([&feed, release, folder, name](std::function<void(UpdateFeed::Saved)> done) {
        feed.download(release, folder, name, std::move(done));
    });
    const UpdateFeed::Saved result = co_await saved;
    if (alive.expired()) co_return;
    if (!result.path) {
        s_.user.showDownloadFailed(release, result.problem);
        co_return;
    }
    s_.workspace.openURL(QUrl::fromLocalFile(folder));
}

QString Updater::downloadName(const UpdateRelease& release) {
    // Letters, digits and a few marks, not hidden: nothing a folder or a shell could read otherwise.
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9][A-Za-z0-9._+-]{0,99}")));
    // Split before decoding, so that an encoded "/" stays inside the segment and makes it not plain.
    const QString last =
        QUrl::fromPercentEncoding(release.url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1).toUtf8());
    if (plain.match(last).hasMatch()) return last;
    return QStringLiteral("Tellhaven-%1.tar.gz").arg(release.version.toString());
}

}  // namespace tellhaven
