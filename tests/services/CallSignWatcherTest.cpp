/*
 * Tests CallSignWatcher, which takes a baseline of running applications and window owners at
 * reset(). On each sample() it flags a clue when a call-like application starts or when a call
 * application gains a window beyond that baseline. Each recording logs its first sign to
 * Diagnostics, and the clue stays set until the next reset. Fakes supply the workspace and the
 * window list.
 */
#include "automation/Diagnostics.h"
#include "platform/linux/PlistBundles.h"
#include "services/CallSignWatcher.h"
#include "support/CaseName.h"
#include "support/FakeAXTree.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWindowList.h"
#include "support/FakeWorkspace.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

class CallSignWatcherTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    FakeWorkspace workspace;
    FakeWindowList windows;
    // The log alone is used; the checks' services only fill the constructor.
    FakeAXTree accessibility;
    PlistBundles bundles;
    FakeSystemInfo system;
    Diagnostics diagnostics{{scheduler, accessibility, workspace, bundles, system, [] { return false; }}};
    CallSignWatcher watcher{workspace, windows, diagnostics};

    void run(const QString& bundleIdentifier, std::int64_t pid = 7) {
        // Adds a running instance under the bundle identifier, with the identifier also in both
        // remaining fields.
        workspace.running[bundleIdentifier].push_back({pid, bundleIdentifier, bundleIdentifier});
    }
    // The diagnostics lines without their times.
    QStringList notes() const {
        QStringList texts;
        // section with start 1 drops the leading time and keeps the rest of the line.
        for (const QString& line : diagnostics.events()) texts << line.section(QStringLiteral("  "), 1);
        return texts;
    }
};

TEST_F(CallSignWatcherTest, AWindowOfACallApplicationAppearingIsOneSign) {
    run("com.apple.FaceTime");
    windows.owners = {"FaceTime", "Finder"};
    watcher.reset();
    watcher.sample();
    EXPECT_FALSE(watcher.sawClue()) << "what was there at the start is no sign";

    windows.owners << "Finder" << "Notes";
    watcher.sample();
    EXPECT_FALSE(watcher.sawClue());

    windows.owners << "FaceTime";
    // A second window of the call application exceeds its single window in the baseline, so
    // windows are counted per owner.
    watcher.sample();
    EXPECT_TRUE(watcher.sawClue());
    windows.owners << "FaceTime" << "Phone";
    watcher.sample();
    watcher.sample();
    // Later new windows add no further line, so there is one note per recording.
    EXPECT_EQ(notes(), QStringList{"Call sign during recording: FaceTime window appeared"});

    windows.owners = {"Finder"};
    watcher.sample();
    EXPECT_TRUE(watcher.sawClue()) << "a sign stays until the next recording";
}

TEST_F(CallSignWatcherTest, ACallApplicationStartingCountsBeforeItsWindows) {
    run("com.apple.Notes");
    watcher.reset();
    run("org.example.Mirror");
    // The application running before reset and the one started after it do not look like calls, so
    // neither is a sign.
    watcher.sample();
    EXPECT_FALSE(watcher.sawClue());

    run("com.apple.FaceTime");
    windows.owners = {"FaceTime"};
    watcher.sample();
    EXPECT_TRUE(watcher.sawClue());
    // When the application starts and shows its window in the same sample, only the start is
    // logged.
    EXPECT_EQ(notes(), QStringList{"Call sign during recording: com.apple.FaceTime started"});
}

TEST_F(CallSignWatcherTest, EachRecordingStartsFromItsOwnBaseline) {
    // Before any reset the baseline is empty, yet an empty window list is still no sign.
    watcher.sample();  // no reset yet: everything is new
    EXPECT_FALSE(watcher.sawClue());
    windows.owners = {"Phone"};
    watcher.sample();
    EXPECT_TRUE(watcher.sawClue());

    run("com.apple.mobilephone");
    watcher.reset();
    EXPECT_FALSE(watcher.sawClue());
    watcher.sample();
    EXPECT_FALSE(watcher.sawClue()) << "running and on screen since the start";

    windows.owners << "Phone";
    watcher.sample();
    EXPECT_TRUE(watcher.sawClue());
    // One line comes from the sample before any reset and one from the sample after the reset.
    EXPECT_EQ(notes(), (QStringList{"Call sign during recording: Phone window appeared",
                                    "Call sign during recording: Phone window appeared"}));
}

struct WordCase {
    const char* name;
    const char* text;
    bool call;
};

class CallWordsTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(CallWordsTest, LooksLikeACall) {
    // Matching ignores case, as "PHONE" shows, yet "iPhone Mirroring" is no call, so a name that
    // merely contains phone does not count.
    EXPECT_EQ(CallSignWatcher::looksLikeCall(GetParam().text), GetParam().call);
}

INSTANTIATE_TEST_SUITE_P(Cases, CallWordsTest,
                         ::testing::Values(WordCase{"FaceTime", "FaceTime", true},
                                           WordCase{"FaceTime identifier", "com.apple.FaceTime", true},
                                           WordCase{"mobile phone", "com.apple.MobilePhone", true},
                                           WordCase{"Phone", "Phone", true},
                                           WordCase{"PHONE", "PHONE", true},
                                           WordCase{"a name holding phone", "iPhone Mirroring", false},
                                           WordCase{"telephony", "com.apple.TelephonyUtilities", true},
                                           WordCase{"in call", "InCallService", true},
                                           WordCase{"Zoom", "zoom.us", false},
                                           WordCase{"empty", "", false}),
                         CaseName());

}  // namespace
