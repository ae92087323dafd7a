/*
 * Checks the updater end to end. The real signed feed talks over the loopback network to a feed
 * server the test controls, while timers run on a virtual scheduler. publish serves a feed and its
 * signature. check asks for an update and waits for two messages on the fake user, "checking" and
 * an outcome. download runs the offered download until the Downloads folder is opened or another
 * message arrives. The cases cover offers, up-to-date answers, the headers sent, refused feeds,
 * unreachable and silent servers, archive checks and naming, time limits, and names already held
 * by links or folders.
 */
#include "platform/linux/SignedUpdateFeed.h"
#include "shell/Updater.h"
#include "support/Ed25519KeyPair.h"
#include "support/FakeUpdateUser.h"
#include "support/FakeWorkspace.h"
#include "support/LoopbackFeedServer.h"
#include "support/MemoryPreferences.h"
#include "support/QtPrinters.h"
#include "support/VirtualScheduler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// The updater with the real signed feed against a feed server of the test's own on this machine.
class UpdaterFeedTest : public ::testing::Test {
public:
    // The signature is served beside the feed, at this path plus ".sig".
    static constexpr const char* feedPath = "/tellhaven/appcast.json";
    static constexpr const char* archivePath = "/downloads/Tellhaven-0.2.0.tar.gz";

    // A feed for `version` whose archive is `archive`, signed with `signer`; its text.
    QByteArray publish(const QString& version, const QByteArray& archive = "the archive",
                 const Ed25519KeyPair* signer = nullptr) {
        // The feed names the archive by its URL on the test server, its SHA-256 in hex and its
        // length; "the archive" gives a size of 11.
        const QJsonObject feed{{"version", version},
                               {"notes", "Faster naming."},
                               {"url", server.url(archivePath).toString()},
                               {"sha256", QString(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex())},
                               {"size", archive.size()}};
        const QByteArray json = QJsonDocument(feed).toJson();
        // Without a signer it signs with the fixture key, whose public half the feed trusts.
        publishSigned(json, signer ? *signer : key);
        return json;
    }
    void publishSigned(const QByteArray& json, const Ed25519KeyPair& signer) {
        // The signature covers these exact bytes; serving other bytes at the feed path afterwards
        // breaks the match.
        server.serve(feedPath, json);
        server.serve(QByteArray(feedPath) + ".sig", signer.sign(json));
    }

    // Runs the network and the updater until `done`; the network is real, so this waits for it.
    bool runUntil(const std::function<bool()>& done) {
        // qWaitFor lets real network events through between polls, and each poll runs every due
        // virtual job; it returns false if done never holds within its timeout.
        return QTest::qWaitFor([&] {
            scheduler.runUntilIdle();
            return done();
        });
    }
    // A check the user asked for, run to its outcome.
    QStringList check() {
        // Cleared first so that the two messages counted belong to this check.
        user.shown.clear();
        updater.checkForUpdates();
        EXPECT_TRUE(runUntil([&] { return user.shown.size() >= 2; })) << "no outcome";
        return user.shown;
    }
    // The offered download, run to its end.
    void download() {
        ASSERT_TRUE(user.offeredDownload) << "no download offered";
        const auto shownBefore = user.shown.size();
        user.offeredDownload();
        // A download ends either by opening the folder on success or by one more message on
        // failure.
        runUntil([&] { return !workspace.openedURLs.empty() || user.shown.size() > shownBefore; });
    }
    // What the Downloads folder holds, hidden files included.
    QStringList downloaded() const {
        // Hidden files are listed so that a leftover partial file would show.
        return QDir(downloads.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QByteArray contentOf(const QString& name) const {
        QFile file(QDir(downloads.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // Members are made in declaration order: the scheduler before what runs on it, the server and
    // key before the feed built from them, and every part before the updater that takes them.
    VirtualScheduler scheduler;
    MemoryPreferences preferences{scheduler.main()};
    Ed25519KeyPair key;
    LoopbackFeedServer server;
    FakeWorkspace workspace;
    FakeUpdateUser user;
    QTemporaryDir downloads;
    // The feed's settings: its URL, the public key it checks signatures with, and the user agent
    // it sends.
    SignedUpdateFeed feed{scheduler, {server.url(feedPath), key.publicKey(), "Tellhaven/0.1.0"}};
    // The installed version is 0.1.0, and downloads go to the temporary folder.
    Updater updater{{scheduler, preferences, feed, user, workspace, QVersionNumber(0, 1, 0), downloads.path()}};
};

TEST_F(UpdaterFeedTest, ANewerReleaseIsOfferedAndItsVerifiedArchiveSavedInDownloads) {
    publish("0.2.0", "a release of Tellhaven");
    server.serve(archivePath, "a release of Tellhaven");

    EXPECT_EQ(check(), (QStringList{"checking", "0.2.0 is available, you have 0.1.0: Faster naming."}));
    download();

    EXPECT_EQ(downloaded(), QStringList{"Tellhaven-0.2.0.tar.gz"});
    EXPECT_EQ(contentOf("Tellhaven-0.2.0.tar.gz"), "a release of Tellhaven");
    // On success the folder holding the archive is opened, and nothing further is shown.
    EXPECT_EQ(workspace.openedURLs, std::vector<QUrl>{QUrl::fromLocalFile(downloads.path())});
    EXPECT_EQ(user.shown.size(), 2) << "something was shown after the download";
}

TEST_F(UpdaterFeedTest, TheSameOrAnOlderReleaseIsUpToDate) {
    // Versions at or below the installed 0.1.0, whether written with two parts or three, are not
    // offered.
    for (const char* version : {"0.1.0", "0.1", "0.0.9"}) {
        publish(version);
        EXPECT_EQ(check(), (QStringList{"checking", "up to date"})) << version;
    }
}

// Two checks make four requests, the feed and its signature each time; the second check must not
// send back the cookie the first was given.
TEST_F(UpdaterFeedTest, RequestsSayOnlyWhichApplicationAsks) {
    const QByteArray json = publish("0.2.0");
    // A cookie offered with the feed never comes back.
    LoopbackFeedServer::Response withCookie;
    withCookie.body = json;
    withCookie.headers["Set-Cookie"] = "visitor=42; Path=/";
    server.set(feedPath, withCookie);
    check();
    check();

    ASSERT_EQ(server.requests().size(), 4);
    // What the network layer adds on its own says nothing about the user either.
    const QSet<QByteArray> generic{"host", "connection", "accept-encoding", "cache-control", "pragma"};
    for (const auto& request : server.requests()) {
        QStringList telling;
        for (const auto& [name, value] : request.headers)
            if (!generic.contains(name)) telling << QString(name + ": " + value);
        EXPECT_EQ(telling, (QStringList{"user-agent: Tellhaven/0.1.0", "accept-language: *"})) << request.path.toStdString();
    }
}

// Declared ahead because RefusedCase's arrange takes the fixture that is built from it.
class RefusedFeedTest;

struct RefusedCase {
    const char* name;
    std::function<void(RefusedFeedTest&)> arrange;
    QString why;  // the start of what the user is told
    // Names the case in failure output instead of printing the function.
    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedFeedTest : public UpdaterFeedTest, public ::testing::WithParamInterface<RefusedCase> {};

// Each case arranges the server; one check must then end with "couldn't check: " and the expected
// reason, with no download offered.
TEST_P(RefusedFeedTest, TheUserIsToldWhyAndOfferedNothing) {
    GetParam().arrange(*this);

    const QStringList shown = check();

    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith("couldn't check: " + GetParam().why)) << shown[1].toStdString();
    EXPECT_FALSE(user.offeredDownload);
}

// A body over 64 KiB; its message is the size one, not a signature one, whether or not its length
// is announced.
const QByteArray largeFeed = "{\"notes\": \"" + QByteArray(64 * 1024, 'x') + "\"}";

INSTANTIATE_TEST_SUITE_P(
    Feeds, RefusedFeedTest,
    ::testing::Values(
        RefusedCase{"signedByAnotherKey",
                    [](RefusedFeedTest& t) {
                        const Ed25519KeyPair stranger;
                        t.publish("0.2.0", "the archive", &stranger);
                    },
                    "The update information isn't signed by Tellhaven's developer."},
        RefusedCase{"signatureOfAnotherFeed",
                    [](RefusedFeedTest& t) {
                        // The signature is for the published feed, but the feed bytes are then
                        // replaced, so the two no longer match.
                        t.publish("0.2.0");
                        t.server.serve(t.feedPath, "{\"version\": \"9.9\"}");
                    },
                    "The update information isn't signed by Tellhaven's developer."},
        RefusedCase{"noSignature",
                    [](RefusedFeedTest& t) {
                        t.publish("0.2.0");
                        // A missing signature file is reported as an unreachable server, not as an
                        // unsigned feed.
                        t.server.serve(QByteArray(t.feedPath) + ".sig", "gone", 404);
                    },
                    "The update server couldn't be reached"},
        RefusedCase{"signedButUnreadable", [](RefusedFeedTest& t) { t.publishSigned("{\"version\": \"0.2.0\"}", t.key); },
                    "The update information can't be read."},
        RefusedCase{"oversizeAnnounced", [](RefusedFeedTest& t) { t.server.serve(t.feedPath, largeFeed); },
                    "The update server sent more than expected."},
        RefusedCase{"oversizeUnannounced",
                    [](RefusedFeedTest& t) { t.server.serveUnannounced(t.feedPath, largeFeed); },
                    "The update server sent more than expected."},
        RefusedCase{"redirectToHttp",
                    [](RefusedFeedTest& t) {
                        t.publish("0.2.0");
                        // A redirect from the test server to plain http is refused.
                        t.server.redirect(t.feedPath, QUrl("http://ardenwick.com/tellhaven/appcast.json"));
                    },
                    "The update server sent Tellhaven to an address that isn't secure."},
        RefusedCase{"redirectLoop",
                    [](RefusedFeedTest& t) {
                        t.publish("0.2.0");
                        // Two paths redirect to each other; the loop ends as an unreachable
                        // server.
                        t.server.redirect(t.feedPath, t.server.url("/elsewhere.json"));
                        t.server.redirect("/elsewhere.json", t.server.url(t.feedPath));
                    },
                    "The update server couldn't be reached"},
        RefusedCase{"signatureRedirectsToItself",
                    [](RefusedFeedTest& t) {
                        t.publish("0.2.0");
                        const QByteArray signature = QByteArray(t.feedPath) + ".sig";
                        t.server.redirect(signature, t.server.url(signature));
                    },
                    "The update server couldn't be reached"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterFeedTest, AServerThatIsDownCannotBeReached) {
    // Listening and then closing yields a local port where nothing answers.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    SignedUpdateFeed unreachable{scheduler, {QUrl(QString("http://127.0.0.1:%1/appcast.json").arg(port)), key.publicKey(), "Tellhaven/0.1.0"}};
    Updater offline{{scheduler, preferences, unreachable, user, workspace, QVersionNumber(0, 1, 0), downloads.path()}};

    offline.checkForUpdates();
    ASSERT_TRUE(runUntil([&] { return user.shown.size() >= 2; }));

    EXPECT_TRUE(user.shown[1].startsWith("couldn't check: The update server couldn't be reached")) << user.shown[1].toStdString();
}

TEST_F(UpdaterFeedTest, AServerThatDoesNotAnswerIsGivenUpAfterTenSeconds) {
    // The server takes the request but never replies.
    server.stall(feedPath);
    updater.checkForUpdates();
    ASSERT_TRUE(runUntil([&] { return !server.requests().isEmpty(); }));

    // The wait runs on virtual time: at 9.9 s only "checking" is shown, and 0.1 s more reaches the
    // ten seconds.
    scheduler.advanceBy(seconds(9.9));
    EXPECT_EQ(user.shown, QStringList{"checking"});
    scheduler.advanceBy(seconds(0.1));
    ASSERT_TRUE(runUntil([&] { return user.shown.size() >= 2; }));
    EXPECT_EQ(user.shown[1], "couldn't check: The update server didn't answer in time.");
}

struct DownloadCase {
    const char* name;
    QByteArray served;  // the archive the feed describes is "the archive"
    QStringList existing;
    QStringList downloaded;
    QString shown;  // after the offer; empty when the folder opened
    friend void PrintTo(const DownloadCase& c, std::ostream* out) { *out << c.name; }
};

class DownloadTest : public UpdaterFeedTest, public ::testing::WithParamInterface<DownloadCase> {};

// Files already in Downloads hold "the user's own", so any file the download overwrote would show.
TEST_P(DownloadTest, KeepsOnlyTheVerifiedArchiveAndReplacesNothing) {
    const DownloadCase& c = GetParam();
    for (const QString& name : c.existing) {
        QFile file(QDir(downloads.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own");
    }
    publish("0.2.0", "the archive");
    server.serve(archivePath, c.served);
    check();

    download();

    EXPECT_EQ(downloaded(), c.downloaded);
    for (const QString& name : c.downloaded)
        EXPECT_EQ(contentOf(name), c.existing.contains(name) ? "the user's own" : "the archive") << name.toStdString();
    if (c.shown.isEmpty()) {
        EXPECT_EQ(workspace.openedURLs, std::vector<QUrl>{QUrl::fromLocalFile(downloads.path())});
        EXPECT_EQ(user.shown.size(), 2);
    } else {
        EXPECT_EQ(workspace.openedURLs, std::vector<QUrl>{});
        EXPECT_EQ(user.shown.last(), c.shown);
    }
}

// "the archivE" has the right length but the wrong hash. "the archiv" is 10 bytes against the
// announced 11 and fails the same check. "the archive and more", 20 bytes, goes past the announced
// size. A taken name gets " (2)" before the extension, and the user's file stays.
INSTANTIATE_TEST_SUITE_P(
    Archives, DownloadTest,
    ::testing::Values(
        DownloadCase{"verified", "the archive", {}, {"Tellhaven-0.2.0.tar.gz"}, {}},
        DownloadCase{"nameTaken",
                     "the archive",
                     {"Tellhaven-0.2.0.tar.gz"},
                     {"Tellhaven-0.2.0 (2).tar.gz", "Tellhaven-0.2.0.tar.gz"},
                     {}},
        DownloadCase{"wrongHash", "the archivE", {}, {},
                     "couldn't download 0.2.0: The download doesn't match the update information."},
        DownloadCase{"shorter", "the archiv", {}, {},
                     "couldn't download 0.2.0: The download doesn't match the update information."},
        DownloadCase{"longer", "the archive and more", {}, {},
                     "couldn't download 0.2.0: The update server sent more than expected."}),
    [](const auto& info) { return std::string(info.param.name); });

// The scheduler, counting the timers set on it: a download sets one each time data arrives.
class CountingTimers final : public Runtime {
public:
    // Every Runtime call passes to the virtual scheduler; only schedule is counted, which tells
    // the drip loop when a byte has been taken in.
    explicit CountingTimers(VirtualScheduler& scheduler) : scheduler_(scheduler) {}
    ~CountingTimers() override { destroyRoots(); }

    Executor& main() override { return scheduler_.main(); }
    Executor& actor() override { return scheduler_.actor(); }
    Instant now() const override { return scheduler_.now(); }
    QDateTime wallNow() const override { return scheduler_.wallNow(); }
    TimerId schedule(Instant deadline, Executor& executor, std::function<void()> job) override {
        ++scheduled;
        return scheduler_.schedule(deadline, executor, std::move(job));
    }
    bool cancelTimer(TimerId id) override { return scheduler_.cancelTimer(id); }
    void hold(Duration d) override { scheduler_.hold(d); }

    int scheduled = 0;

private:
    VirtualScheduler& scheduler_;
};

struct SlowCase {
    const char* name;
    int size;
    double gap;            // between two bytes
    int silentAfter = -1;  // bytes sent before the server stops for ten seconds
    QString shown;         // after the offer; empty when the archive was kept
    friend void PrintTo(const SlowCase& c, std::ostream* out) { *out << c.name; }
};

class SlowDownloadTest : public UpdaterFeedTest, public ::testing::WithParamInterface<SlowCase> {
protected:
    // The slow feed runs its timers through the counter, while the slow updater uses the plain
    // scheduler.
    CountingTimers timers{scheduler};
    SignedUpdateFeed slowFeed{timers, {server.url(feedPath), key.publicKey(), "Tellhaven/0.1.0"}};
    Updater slowUpdater{{scheduler, preferences, slowFeed, user, workspace, QVersionNumber(0, 1, 0), downloads.path()}};
};

TEST_P(SlowDownloadTest, ADownloadHasAnIdleAndAnOverallTimeLimit) {
    const SlowCase& c = GetParam();
    // An archive of size bytes, sent one byte per drip.
    const QByteArray archive(c.size, 'a');
    publish("0.2.0", archive);
    LoopbackFeedServer::Response dripped;
    dripped.body = archive;
    dripped.dripped = true;
    server.set(archivePath, dripped);
    slowUpdater.checkForUpdates();
    ASSERT_TRUE(runUntil([&] { return bool(user.offeredDownload); }));
    const auto shownBefore = user.shown.size();
    auto ended = [&] { return !workspace.openedURLs.empty() || user.shown.size() > shownBefore; };
    user.offeredDownload();
    // Three requests are the feed, its signature and the archive; timing starts once the archive
    // is asked for.
    ASSERT_TRUE(runUntil([&] { return server.requests().size() == 3; }));
    const Instant start = scheduler.now();

    // The bytes come on virtual time; each is let through the real network to the download
    // before time moves on.
    for (int sent = 0; sent < c.size && !ended(); ++sent) {
        // Virtual time moves by the gap before each byte, or by ten seconds at silentAfter. The
        // wait then lasts until the download sets a new timer for that byte or ends.
        scheduler.advanceBy(seconds(sent == c.silentAfter ? 10 : c.gap));
        const int timersBefore = timers.scheduled;
        server.drip();
        runUntil([&] { return timers.scheduled > timersBefore || ended(); });
    }
    ASSERT_TRUE(runUntil(ended));

    if (c.shown.isEmpty()) {
        EXPECT_EQ(downloaded(), QStringList{"Tellhaven-0.2.0.tar.gz"});
        EXPECT_EQ(contentOf("Tellhaven-0.2.0.tar.gz"), archive);
        return;
    }
    EXPECT_EQ(user.shown.last(), c.shown);
    EXPECT_EQ(downloaded(), QStringList{}) << "a partial download was kept";
    if (c.silentAfter < 0) {
        const double limit = toSeconds(SignedUpdateFeed::downloadTimeLimit(c.size));
        EXPECT_GE(toSeconds(scheduler.now() - start), limit);
        // Time moves in steps of gap, so the end comes on the first step at or past the limit,
        // before one more gap.
        EXPECT_LT(toSeconds(scheduler.now() - start), limit + c.gap);
    }
}

// Sixty bytes three seconds apart take 180 s and are kept; nine seconds apart they would take 540
// s and pass the overall limit. Nine-second gaps do not trip the idle limit, but a ten-second
// silence after five bytes does.
INSTANTIATE_TEST_SUITE_P(
    Drips, SlowDownloadTest,
    ::testing::Values(SlowCase{"slowButSteady", 60, 3, -1, {}},
                      SlowCase{"aByteEveryNineSeconds", 60, 9, -1,
                               "couldn't download 0.2.0: The download took too long."},
                      SlowCase{"silentForTenSeconds", 60, 9, 5,
                               "couldn't download 0.2.0: The update server didn't answer in time."}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeldNameCase {
    const char* name;
    // Puts something under the archive's name; `outside` is a folder beyond Downloads.
    std::function<void(const QString& heldName, const QString& outside)> hold;
};

class HeldNameTest : public UpdaterFeedTest, public ::testing::WithParamInterface<HeldNameCase> {};

TEST_P(HeldNameTest, WhatHoldsTheArchivesNameIsLeftAsItWas) {
    QTemporaryDir outside;
    const QString held = QDir(downloads.path()).filePath("Tellhaven-0.2.0.tar.gz");
    GetParam().hold(held, outside.path());
    // What the name held, read now: a file's information is read when first asked for.
    auto describe = [&held] {
        const QFileInfo info(held);
        // isSymLink holds even for a link to nothing, and isDir follows a link, so a link to a
        // folder reads as both.
        return QStringList{info.isSymLink() ? "link to " + info.symLinkTarget() : "", info.isDir() ? "folder" : ""};
    };
    const QStringList before = describe();
    publish("0.2.0", "the archive");
    server.serve(archivePath, "the archive");
    check();

    download();

    EXPECT_EQ(downloaded().filter("Tellhaven-0.2.0 (2).tar.gz"), QStringList{"Tellhaven-0.2.0 (2).tar.gz"});
    EXPECT_EQ(contentOf("Tellhaven-0.2.0 (2).tar.gz"), "the archive");
    // No partial file is left behind.
    EXPECT_EQ(downloaded().filter(".part"), QStringList{});
    EXPECT_EQ(describe(), before);
    // Nothing was written beyond Downloads.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"kept"});
    QFile kept(QDir(outside.path()).filePath("kept"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's own");
}

void writeKept(const QString& outside) {
    QFile file(QDir(outside).filePath("kept"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the user's own");
}

// The name is held by a link to nothing, a link to a file outside, a link to the outside folder,
// or a real folder. In each case the held entry must read the same afterwards, and nothing may be
// written outside.
INSTANTIATE_TEST_SUITE_P(
    Downloads, HeldNameTest,
    ::testing::Values(
        HeldNameCase{"linkToNothing",
                     [](const QString& held, const QString& outside) {
                         writeKept(outside);
                         ASSERT_TRUE(QFile::link(QDir(outside).filePath("elsewhere.tar.gz"), held));
                     }},
        HeldNameCase{"linkToAFile",
                     [](const QString& held, const QString& outside) {
                         writeKept(outside);
                         ASSERT_TRUE(QFile::link(QDir(outside).filePath("kept"), held));
                     }},
        HeldNameCase{"linkToAFolder",
                     [](const QString& held, const QString& outside) {
                         writeKept(outside);
                         ASSERT_TRUE(QFile::link(outside, held));
                     }},
        HeldNameCase{"folder",
                     [](const QString& held, const QString& outside) {
                         writeKept(outside);
                         ASSERT_TRUE(QDir().mkdir(held));
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
