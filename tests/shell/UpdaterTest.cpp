/*
 * Tests an updater and the controller over it on a virtual scheduler, with in-memory preferences,
 * a scripted feed, a fake user and a fake workspace, so time moves only when a test advances it.
 * Each UpdaterTest builds a fresh updater from shared services as it is constructed. The feed
 * counts fetches and either answers at once or holds its callbacks until answerHeld(). fetches()
 * drains the scheduler before reading the count, so a check that was only scheduled is still
 * counted. Parameterised suites cover the stored last-check time, what the user sees for each feed
 * answer, and the download file name.
 */
#include "shell/StandardUpdateController.h"
#include "shell/Updater.h"
#include "support/FakeUpdateUser.h"
#include "support/FakeWorkspace.h"
#include "support/MemoryPreferences.h"
#include "support/QtPrinters.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// Times are in seconds, the unit advance() hands to seconds(); day is 86400.
constexpr double hour = 3600;
constexpr double day = 24 * hour;

// A feed that answers what the test sets, at once or when the test lets it.
class ScriptedFeed final : public UpdateFeed {
public:
    // Every call is counted, held or not, so a count of 1 after several asks shows that the asks
    // shared one fetch.
    void fetch(std::function<void(Fetched)> done) override {
        ++fetches;
        if (holdAnswers)
            held.push_back(std::move(done));
        else
            done(answer);
    }
    // Answers at once with the folder and name joined by a slash and an empty second field; the
    // release itself is ignored.
    void download(const UpdateRelease&, const QString& folder, const QString& name,
                  std::function<void(Saved)> done) override {
        done({folder + "/" + name, {}});
    }
    void answerHeld() {
        // std::exchange empties held before any callback runs, so a callback that fetches again
        // while holdAnswers is set is held anew instead of joining this loop.
        for (auto& done : std::exchange(held, {})) done(answer);
    }

    // Builds a successful answer for the given version with the notes "Notes.", which every
    // outcome text below ends with; QVersionNumber::fromString keeps only the parts given, so
    // "0.1" has two.
    static Fetched release(const char* version) {
        return {UpdateRelease{QVersionNumber::fromString(QString(version)), "Notes.",
                              QUrl("https://ardenwick.com/Tellhaven.tar.gz"), QByteArray(32, 'h'), 10},
                {}};
    }

    // Matches the updater's own version 0.1.0, so a test that sets no answer never sees a newer
    // release.
    Fetched answer = release("0.1.0");
    int fetches = 0;
    bool holdAnswers = false;
    std::vector<std::function<void(Fetched)>> held;
};

class UpdaterTest : public ::testing::Test {
protected:
    // Every call makes a new updater over the same scheduler, preferences and fakes, with version
    // 0.1.0 and a fixed downloads folder; replacing the member this way stands for a relaunch.
    std::unique_ptr<Updater> makeUpdater() {
        return std::make_unique<Updater>(
            Updater::Services{scheduler, preferences, feed, user, workspace, QVersionNumber(0, 1, 0), "/home/me/Downloads"});
    }
    void advance(double secs) { scheduler.advanceBy(seconds(secs)); }
    // Drains the scheduler first, so a check queued by start() or by the switch is counted.
    int fetches() {
        scheduler.runUntilIdle();
        return feed.fetches;
    }

    VirtualScheduler scheduler;
    // Declared after scheduler, which it is built on.
    MemoryPreferences preferences{scheduler.main()};
    ScriptedFeed feed;
    FakeUpdateUser user;
    FakeWorkspace workspace;
    // Declared last so every service it is built from exists when makeUpdater() runs.
    std::unique_ptr<Updater> updater = makeUpdater();
};

// The switch alone does nothing over two days; start() then checks at once, since no earlier check
// is stored.
TEST_F(UpdaterTest, AutomaticChecksNeedTheStartAndTheSwitch) {
    EXPECT_FALSE(updater->automaticallyChecksForUpdates()) << "on before it was switched on";
    updater->setAutomaticallyChecksForUpdates(true);
    advance(2 * day);
    EXPECT_EQ(fetches(), 0) << "checked before the start";

    updater->start();
    EXPECT_EQ(fetches(), 1) << "the first check waited";
}

// Switched on at t=0 it checks at once (1), then at 24 h (2) and 48 h (3), never one second early.
TEST_F(UpdaterTest, AutomaticChecksComeDailyWhileOn) {
    updater->start();
    updater->setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(fetches(), 1);

    advance(day - 1);
    EXPECT_EQ(fetches(), 1);
    advance(1);
    EXPECT_EQ(fetches(), 2);
    advance(day);
    EXPECT_EQ(fetches(), 3);

    // Off from 48 h to 120 h: no checks; switching on at 120 h is 72 h past the last check, so it
    // checks at once (4).
    updater->setAutomaticallyChecksForUpdates(false);
    advance(3 * day);
    EXPECT_EQ(fetches(), 3) << "checked while off";

    // Long overdue: at once.
    updater->setAutomaticallyChecksForUpdates(true);
    EXPECT_EQ(fetches(), 4);
    // Switching off and on again right after a check neither checks again nor restarts the wait;
    // the next check stays due 24 h after the one at 120 h.
    updater->setAutomaticallyChecksForUpdates(false);
    updater->setAutomaticallyChecksForUpdates(true);
    advance(day - 1);
    EXPECT_EQ(fetches(), 4) << "switching again moved the day on";
}

// The first launch checks at t=0 and stores the time; the second launch at 10 h waits out the
// remaining 14 h rather than checking at once.
TEST_F(UpdaterTest, TheLastCheckCountsAcrossLaunches) {
    updater->start();
    updater->setAutomaticallyChecksForUpdates(true);
    advance(10 * hour);
    ASSERT_EQ(fetches(), 1);

    updater = makeUpdater();  // the next launch
    updater->start();
    updater->setAutomaticallyChecksForUpdates(true);
    advance(14 * hour - 1);
    EXPECT_EQ(fetches(), 1);
    advance(1);
    EXPECT_EQ(fetches(), 2);
}

// stored builds the stored preference string from the current wall time; firstCheckAfter is the
// seconds until the first check, 0 meaning at once.
struct StoredCheckCase {
    const char* name;
    std::function<QString(const QDateTime& now)> stored;
    double firstCheckAfter;
    friend void PrintTo(const StoredCheckCase& c, std::ostream* out) { *out << c.name; }
};

class StoredCheckTest : public UpdaterTest, public ::testing::WithParamInterface<StoredCheckCase> {};

// anHourAgo stores now minus 1 h, so the first check comes after day - hour = 23 h; a day-old,
// future, unparsable or empty value checks at once, so a stored time ahead of the clock never
// postpones checks.
TEST_P(StoredCheckTest, OnlyAPastCheckDelaysTheNextOne) {
    preferences.setValue("lastUpdateCheck", GetParam().stored(scheduler.wallNow()));
    updater->start();
    updater->setAutomaticallyChecksForUpdates(true);
    const double first = GetParam().firstCheckAfter;
    // With 0 the check must already have happened, so there is no earlier instant to test.
    if (first > 0) {
        advance(first - 1);
        EXPECT_EQ(fetches(), 0);
        advance(1);
    }
    EXPECT_EQ(fetches(), 1);

    // From then on the day counts from that check.
    advance(day - 1);
    EXPECT_EQ(fetches(), 1);
    advance(1);
    EXPECT_EQ(fetches(), 2);
}

// UTC ISO text with milliseconds, the form the cases write under lastUpdateCheck.
QString storedTime(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs); }

INSTANTIATE_TEST_SUITE_P(
    LastCheck, StoredCheckTest,
    ::testing::Values(
        StoredCheckCase{"anHourAgo", [](const QDateTime& now) { return storedTime(now.addSecs(-3600)); }, day - hour},
        StoredCheckCase{"aDayAgo", [](const QDateTime& now) { return storedTime(now.addDays(-1)); }, 0},
        // A clock that ran ahead once, before network time set it right.
        StoredCheckCase{"aYearAhead", [](const QDateTime& now) { return storedTime(now.addYears(1)); }, 0},
        StoredCheckCase{"aMinuteAhead", [](const QDateTime& now) { return storedTime(now.addSecs(60)); }, 0},
        StoredCheckCase{"notATime", [](const QDateTime&) { return QString("tomorrow"); }, 0},
        StoredCheckCase{"empty", [](const QDateTime&) { return QString(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The automatic check runs at 0 h and a manual one at 20 h. At 24 h nothing more happens, and the
// next automatic check comes at 44 h, a day after the manual one.
TEST_F(UpdaterTest, AManualCheckDoesNotDelayTheDailyOne) {
    updater->start();
    updater->setAutomaticallyChecksForUpdates(true);
    advance(20 * hour);
    updater->checkForUpdates();
    EXPECT_EQ(fetches(), 2);

    advance(4 * hour);
    EXPECT_EQ(fetches(), 2) << "a day had not passed since the last check";
    advance(20 * hour);
    EXPECT_EQ(fetches(), 3);
}

// One feed answer with the lines the fake user shows for an automatic check and for a manual one.
struct OutcomeCase {
    const char* name;
    UpdateFeed::Fetched answer;
    QStringList automatic;  // what an automatic check shows
    QStringList manual;     // what a check the user asked for shows
    friend void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }
};

class UpdaterOutcomeTest : public UpdaterTest, public ::testing::WithParamInterface<OutcomeCase> {};

// The automatic check runs first; shown is cleared so the manual list holds only the second
// check's lines.
TEST_P(UpdaterOutcomeTest, AutomaticChecksSpeakOnlyOfANewerRelease) {
    feed.answer = GetParam().answer;
    updater->start();
    updater->setAutomaticallyChecksForUpdates(true);
    scheduler.runUntilIdle();
    EXPECT_EQ(user.shown, GetParam().automatic);

    user.shown.clear();
    updater->checkForUpdates();
    scheduler.runUntilIdle();
    EXPECT_EQ(user.shown, GetParam().manual);
}

// A manual check shows "checking" and then its outcome. An automatic one shows only a newer
// release; on an older or equal one, or on failure, it stays silent. A failed answer has no
// release and an error text, shown after "couldn't check: ".
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdaterOutcomeTest,
    ::testing::Values(
        OutcomeCase{"older", ScriptedFeed::release("0.0.9"), {}, {"checking", "up to date"}},
        OutcomeCase{"same", ScriptedFeed::release("0.1"), {}, {"checking", "up to date"}},
        // Missing parts are zero: these are the same release.
        OutcomeCase{"sameWithMoreParts", ScriptedFeed::release("0.1.0.0"), {}, {"checking", "up to date"}},
        OutcomeCase{"newerInAFourthPart",
                    ScriptedFeed::release("0.1.0.1"),
                    {"0.1.0.1 is available, you have 0.1.0: Notes."},
                    {"checking", "0.1.0.1 is available, you have 0.1.0: Notes."}},
        OutcomeCase{"newer",
                    ScriptedFeed::release("0.1.1"),
                    {"0.1.1 is available, you have 0.1.0: Notes."},
                    {"checking", "0.1.1 is available, you have 0.1.0: Notes."}},
        OutcomeCase{"failed",
                    {std::nullopt, "The update server didn't answer in time."},
                    {},
                    {"checking", "couldn't check: The update server didn't answer in time."}}),
    [](const auto& info) { return std::string(info.param.name); });

// The automatic fetch is held; both manual asks show "checking" but join it, so one fetch runs.
// Its failure is then shown once, though an automatic check alone would stay silent.
TEST_F(UpdaterTest, AskingDuringAnAutomaticCheckShowsThatChecksOutcome) {
    feed.holdAnswers = true;
    feed.answer = {std::nullopt, "The update server didn't answer in time."};
    updater->start();
    updater->setAutomaticallyChecksForUpdates(true);
    scheduler.runUntilIdle();
    updater->checkForUpdates();
    updater->checkForUpdates();
    scheduler.runUntilIdle();
    feed.answerHeld();
    scheduler.runUntilIdle();

    EXPECT_EQ(feed.fetches, 1);
    EXPECT_EQ(user.shown, (QStringList{"checking", "checking", "couldn't check: The update server didn't answer in time."}));
}

// The fake user keeps the download offer as a callable; calling it downloads through the feed,
// which saves at once, and then the downloads folder itself is opened.
TEST_F(UpdaterTest, ADownloadThatIsSavedOpensTheFolder) {
    feed.answer = ScriptedFeed::release("0.2.0");
    updater->start();
    updater->checkForUpdates();
    scheduler.runUntilIdle();
    ASSERT_TRUE(user.offeredDownload);

    user.offeredDownload();
    scheduler.runUntilIdle();

    EXPECT_EQ(workspace.openedURLs, std::vector<QUrl>{QUrl::fromLocalFile("/home/me/Downloads")});
}

// The URL's last path segment is used only when it is a plain file name. Otherwise, as with an
// empty path, a dot name, "..", encoded slashes or line breaks, a space or a leading dash, the
// name built from the release's version is used; a query is dropped.
TEST(UpdaterDownloadName, APlainLastSegmentElseTheVersionsArchiveName) {
    struct Case {
        const char* url;
        const char* name;
    };
    for (const Case& c : {
             Case{"https://ardenwick.com/downloads/Tellhaven-0.2.0.tar.gz", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com/t/tellhaven_0.2+linux.tar.xz?mirror=2", "tellhaven_0.2+linux.tar.xz"},
             Case{"https://ardenwick.com/downloads/", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com/.bashrc", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com/..", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com/a%2F..%2F..%2Fb", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com/x%0Ay.tar.gz", "Tellhaven-0.2.0.tar.gz"},
             // A final line break passes a check whose end also matches before one.
             Case{"https://ardenwick.com/Tellhaven-0.2.0.tar.gz%0A", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com/Tellhaven-0.2.1.tar.gz%0A", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com/%0ATellhaven.tar.gz", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com/my update.tar.gz", "Tellhaven-0.2.0.tar.gz"},
             Case{"https://ardenwick.com/-rf.tar.gz", "Tellhaven-0.2.0.tar.gz"},
         }) {
        // Only the version and the URL matter here; the other fields are left empty.
        UpdateRelease release{QVersionNumber(0, 2, 0), {}, QUrl(c.url), {}, 1};
        EXPECT_EQ(Updater::downloadName(release), c.name) << c.url;
    }
}

// The controller over a real updater.
class StandardUpdateControllerTest : public UpdaterTest {
protected:
    // Null until the controller has made an updater.
    Updater* existing() const { return controller.existingUpdater(); }
    // Reads the raw stored values, so "never written" (nullopt) and a stored false can be told
    // apart.
    std::optional<QVariant> stored() const {
        auto found = preferences.storedValues().find("updateChecks");
        if (found == preferences.storedValues().end()) return std::nullopt;
        return found->second;
    }

    // Counts calls to the factory below, to show that the controller makes at most one updater.
    int made = 0;
    StandardUpdateController controller{preferences, [this] {
                                            ++made;
                                            return makeUpdater();
                                        }};
};

// Switching off writes the preference but needs no updater, so none is made.
TEST_F(StandardUpdateControllerTest, SwitchingOffFirstStoresFalseAndMakesNothing) {
    controller.setAutomaticChecks(false);

    EXPECT_EQ(stored(), QVariant(false));
    EXPECT_EQ(existing(), nullptr);
    EXPECT_EQ(made, 0);
}

// A manual check starts an updater without switching automatic checks on; a second check reuses
// it.
TEST_F(StandardUpdateControllerTest, AManualCheckStartsTheUpdaterAndLeavesItsSwitch) {
    controller.checkForUpdates();

    ASSERT_NE(existing(), nullptr);
    EXPECT_TRUE(existing()->started());
    EXPECT_FALSE(existing()->automaticallyChecksForUpdates());
    EXPECT_EQ(fetches(), 1);
    controller.checkForUpdates();
    EXPECT_EQ(made, 1);
}

// Switching on stores true, starts the updater with the switch on and checks at once; switching
// off reaches the same updater.
TEST_F(StandardUpdateControllerTest, SwitchingOnStoresTrueAndChecksAtOnce) {
    controller.setAutomaticChecks(true);

    EXPECT_EQ(stored(), QVariant(true));
    ASSERT_NE(existing(), nullptr);
    EXPECT_TRUE(existing()->started());
    EXPECT_TRUE(existing()->automaticallyChecksForUpdates());
    EXPECT_EQ(fetches(), 1);

    controller.setAutomaticChecks(false);
    EXPECT_EQ(stored(), QVariant(false));
    EXPECT_FALSE(existing()->automaticallyChecksForUpdates());
    EXPECT_EQ(made, 1);
}

// Without a stored true, startIfEnabled() makes nothing; with it, it makes, starts and switches on
// an updater.
TEST_F(StandardUpdateControllerTest, StartUpFollowsThePreference) {
    controller.startIfEnabled();
    EXPECT_EQ(existing(), nullptr) << "made with the preference off";

    preferences.setValue("updateChecks", true);
    controller.startIfEnabled();
    ASSERT_NE(existing(), nullptr);
    EXPECT_TRUE(existing()->started());
    EXPECT_TRUE(existing()->automaticallyChecksForUpdates());
}

}  // namespace
