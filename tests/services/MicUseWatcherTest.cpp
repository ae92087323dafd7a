/*
 * Tests the microphone use watcher. It polls a sound server every two seconds for the processes
 * capturing and maps each one through a process table to its owning application. It offers an
 * application only when it starts capturing after the last answer. Its first poll takes a
 * baseline, and a missing answer keeps the previous set. Preferences read at each poll decide
 * whether calls, browsers or listed applications are offered. The fixture runs all of it on
 * virtual time with fake usage and processes.
 */
#include "app/Prefs.h"
#include "services/MicUseWatcher.h"
#include "support/CaseName.h"
#include "support/FakeMicUsage.h"
#include "support/FakeProcesses.h"
#include "support/MemoryPreferences.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tellhaven;

namespace {

// Process ids of the scripted table; each entry below has the system's first process, 1, as its
// parent.
constexpr std::int64_t zoom = 100;
constexpr std::int64_t facetime = 101;
constexpr std::int64_t spark = 102;
constexpr std::int64_t chrome = 103;
constexpr std::int64_t editor = 104;

// The watcher on virtual time over a scripted process table and sound server.
class MicUseWatcherTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    MemoryPreferences preferences{scheduler.main()};
    FakeMicUsage usage;
    FakeProcesses processes;
    MicUseWatcher watcher{scheduler, preferences, usage, processes};
    QStringList reported;

    MicUseWatcherTest() {
        Prefs::registerDefaults(preferences);
        // Spark's name is empty, so its offer reads its identifier twice.
        processes.table = {
            {zoom, {1, ProcessApplication{"us.zoom.xos", "Zoom"}}},
            {facetime, {1, ProcessApplication{"com.apple.FaceTime", "FaceTime"}}},
            {spark, {1, ProcessApplication{"Cisco-Systems.Spark", ""}}},
            {chrome, {1, ProcessApplication{"com.google.Chrome", "Google Chrome"}}},
            {editor, {1, ProcessApplication{"org.example.Editor", "Editor"}}},
        };
        // Each offer is recorded as "identifier name" for comparison.
        watcher.onNewSource = [this](const MicWatcher::Source& s) { reported << s.bundleID + " " + s.name; };
    }

    // Starts the watcher with these processes capturing; its first poll takes the baseline.
    void startWith(std::optional<MicUsage::Pids> pids) {
        usage.capturing = std::move(pids);
        watcher.start();
        scheduler.runUntilIdle();
    }
    // These processes capture from now on; returns what the next poll reported.
    QStringList nextPoll(std::optional<MicUsage::Pids> pids) {
        usage.capturing = std::move(pids);
        reported.clear();
        // Two seconds is the poll interval, so each call runs exactly one poll.
        scheduler.advanceBy(seconds(2));
        return reported;
    }
};

TEST_F(MicUseWatcherTest, AnApplicationIsOfferedWhenItStartsUsingTheMicrophone) {
    startWith({{zoom}});
    EXPECT_EQ(reported, QStringList{}) << "already on the microphone at launch";
    EXPECT_EQ(nextPoll({{zoom}}), QStringList{});
    EXPECT_EQ(nextPoll({{}}), QStringList{});
    // The empty answer before this one made the watcher forget Zoom, so its return is offered,
    // once for both of its pids.
    EXPECT_EQ(nextPoll({{zoom, zoom}}), QStringList{"us.zoom.xos Zoom"}) << "once for its two captures";
    EXPECT_EQ(nextPoll({{zoom}}), QStringList{});
}

TEST_F(MicUseWatcherTest, ApplicationsStartingTogetherComeInCodePointOrder) {
    startWith({{}});
    // In code point order upper case comes before lower case, so "Cisco…" sorts before "com…", and
    // both before "us…".
    EXPECT_EQ(nextPoll({{facetime, zoom, spark}}),
              (QStringList{"Cisco-Systems.Spark Cisco-Systems.Spark", "com.apple.FaceTime FaceTime", "us.zoom.xos Zoom"}))
        << "upper case first; a nameless application goes by its identifier";
}

TEST_F(MicUseWatcherTest, PollsEveryTwoSecondsFromTheStart) {
    startWith({{}});
    watcher.start();  // a second start adds no second loop
    // Start polls at once, so one question is asked at start, and the second start adds none.
    EXPECT_EQ(usage.questions, 1);
    usage.capturing = MicUsage::Pids{zoom};
    scheduler.advanceBy(seconds(1.9));
    EXPECT_EQ(reported, QStringList{});
    scheduler.advanceBy(seconds(0.1));
    EXPECT_EQ(reported, QStringList{"us.zoom.xos Zoom"});
    scheduler.advanceBy(seconds(6));
    // Polls at 2, 4, 6 and 8 s add four to the first question.
    EXPECT_EQ(usage.questions, 5);
}

// The mended fault: an unanswered question once counted as nobody on the microphone, so the
// next answer offered every call already going on.
TEST_F(MicUseWatcherTest, AnUnansweredQuestionKeepsWhatWasSeen) {
    startWith({{zoom}});
    // std::nullopt is an unanswered question: Zoom stays remembered, so it is not offered when the
    // answer returns.
    EXPECT_EQ(nextPoll(std::nullopt), QStringList{});
    EXPECT_EQ(nextPoll({{zoom}}), QStringList{}) << "the call going on was offered again";
    EXPECT_EQ(nextPoll(std::nullopt), QStringList{});
    EXPECT_EQ(nextPoll({{zoom, facetime}}), QStringList{"com.apple.FaceTime FaceTime"});
    // Only an answer with nobody in it forgets an application.
    EXPECT_EQ(nextPoll({{}}), QStringList{});
    EXPECT_EQ(nextPoll({{zoom}}), QStringList{"us.zoom.xos Zoom"});
}

TEST_F(MicUseWatcherTest, WithoutAnAnswerAtLaunchTheFirstAnswerIsTheBaseline) {
    startWith(std::nullopt);
    EXPECT_EQ(nextPoll({{zoom}}), QStringList{});
    EXPECT_EQ(nextPoll({{zoom, facetime}}), QStringList{"com.apple.FaceTime FaceTime"});
}

struct PreferenceCase {
    const char* name;
    std::function<void(Preferences&)> before;  // set before the launch
    std::function<void(Preferences&)> change;  // made while the application captures
    std::int64_t capturing;
    bool reportedAtLaunchAfter;  // offered when it starts after the launch
    bool reportedAfterChange;    // offered at the poll after the change, still capturing
};

class MicUseWatcherPreferencesTest : public MicUseWatcherTest, public ::testing::WithParamInterface<PreferenceCase> {};

// Each case sets preferences before the launch. It checks whether an application that starts after
// the launch is offered, then changes preferences while it still captures and checks the next
// poll. The third poll never offers it again.
TEST_P(MicUseWatcherPreferencesTest, PreferencesAreReadAtEveryPoll) {
    const PreferenceCase& c = GetParam();
    c.before(preferences);
    startWith({{}});
    EXPECT_EQ(!nextPoll({{c.capturing}}).isEmpty(), c.reportedAtLaunchAfter);
    c.change(preferences);
    EXPECT_EQ(!nextPoll({{c.capturing}}).isEmpty(), c.reportedAfterChange);
    EXPECT_EQ(nextPoll({{c.capturing}}), QStringList{});
}

auto keep = [](Preferences&) {};
// The key is a string literal and the value is captured by copy, so the returned function can
// outlive this call.
auto set(const char* key, QVariant value) {
    return [key, value](Preferences& p) { p.setValue(key, value); };
}

// The browsers and never-list cases show that an application kept out by preferences is not
// remembered as seen, so it is offered at the first poll once it is allowed. Switching call offers
// back on instead takes a new baseline.
INSTANTIATE_TEST_SUITE_P(
    Cases, MicUseWatcherPreferencesTest,
    ::testing::Values(
        PreferenceCase{"a call application", keep, keep, zoom, true, false},
        PreferenceCase{"another application", keep, keep, editor, false, false},
        PreferenceCase{"a browser", keep, keep, chrome, true, false},
        PreferenceCase{"a browser once browsers are on", set("callPromptBrowsers", false),
                       set("callPromptBrowsers", true), chrome, false, true},
        PreferenceCase{"a browser once browsers are off", keep, set("callPromptBrowsers", false), chrome, true, false},
        PreferenceCase{"an application taken off the never list", set("neverPromptApps", QStringList{"us.zoom.xos"}),
                       set("neverPromptApps", QStringList{}), zoom, false, true},
        PreferenceCase{"an application put on the never list", keep, set("neverPromptApps", QStringList{"us.zoom.xos"}),
                       zoom, true, false},
        PreferenceCase{"with call offers off", set("callPrompts", false), keep, zoom, false, false},
        // Switched on again, the first poll only takes a new baseline.
        PreferenceCase{"with call offers switched on again", set("callPrompts", false), set("callPrompts", true), zoom,
                       false, false}),
    CaseName());

TEST_F(MicUseWatcherTest, CallOffersOffAndOnAgainNeverOfferACallGoingOn) {
    // Zoom captures throughout and is not offered when call offers come back; FaceTime, starting
    // afterwards, is offered.
    startWith({{zoom}});
    preferences.setValue("callPrompts", false);
    EXPECT_EQ(nextPoll({{zoom}}), QStringList{});
    preferences.setValue("callPrompts", true);
    EXPECT_EQ(nextPoll({{zoom}}), QStringList{});
    EXPECT_EQ(nextPoll({{zoom, facetime}}), QStringList{"com.apple.FaceTime FaceTime"});
}

// Which application a capturing process is found to belong to.
struct ClimbCase {
    const char* name;
    std::map<std::int64_t, FakeProcesses::Process> table;
    std::int64_t capturing;
    QString found;  // "identifier name", or empty for none
};

// Stores the watcher's answer when the coroutine finishes, so a set optional shows it ran to the
// end.
Task<> collect(MicUseWatcher& watcher, std::optional<std::vector<MicWatcher::Source>>& sources) {
    sources = co_await watcher.currentInputApps();
}

class MicUseWatcherClimbTest : public MicUseWatcherTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(MicUseWatcherClimbTest, TheOwningApplicationIsFoundUpToSevenParentsUp) {
    processes.table = GetParam().table;
    usage.capturing = MicUsage::Pids{GetParam().capturing};
    std::optional<std::vector<MicWatcher::Source>> sources;
    // The coroutine runs on the main queue and is driven to completion by runUntilIdle.
    spawn(scheduler.main(), collect(watcher, sources));
    scheduler.runUntilIdle();
    ASSERT_TRUE(sources);
    QStringList found;
    for (const auto& s : *sources) found << s.bundleID + " " + s.name;
    EXPECT_EQ(found, GetParam().found.isEmpty() ? QStringList{} : QStringList{GetParam().found});
}

// A chain of helper processes 2 ... `depth` + 1 under the application process 2 + `depth`.
std::map<std::int64_t, FakeProcesses::Process> chain(int depth, ProcessApplication top) {
    std::map<std::int64_t, FakeProcesses::Process> table;
    // For example, chain(1, zoomApp) gives {2: parent 3, no application} and {3: parent 1, Zoom}.
    // With depth 7 the application is pid 9, seven parents above pid 2.
    for (int i = 0; i < depth; ++i) table[2 + i] = {3 + i, std::nullopt};
    table[2 + depth] = {1, top};
    return table;
}

const ProcessApplication zoomApp{"us.zoom.xos", "Zoom"};
const ProcessApplication webKit{"com.apple.WebKit.GPU", "Safari Graphics and Media", false};

// While climbing, an application with no identifier or a false third field is passed over.
// Reaching pid 1, a missing process or an eighth parent finds nothing. A WebKit process is
// credited to a Safari running elsewhere in the table, named "Safari" when that Safari has no
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MicUseWatcherClimbTest,
    ::testing::Values(
        ClimbCase{"the application itself", chain(0, zoomApp), 2, "us.zoom.xos Zoom"},
        ClimbCase{"a helper process", chain(1, zoomApp), 2, "us.zoom.xos Zoom"},
        ClimbCase{"seven parents up", chain(7, zoomApp), 2, "us.zoom.xos Zoom"},
        ClimbCase{"eight parents up", chain(8, zoomApp), 2, ""},
        ClimbCase{"an application without an identifier on the way",
                  {{2, {3, ProcessApplication{"", "Helper"}}}, {3, {1, zoomApp}}}, 2, "us.zoom.xos Zoom"},
        ClimbCase{"a helper application on the way",
                  {{2, {3, ProcessApplication{"us.zoom.CptHost", "", false}}}, {3, {1, zoomApp}}}, 2,
                  "us.zoom.xos Zoom"},
        ClimbCase{"the parent is the system's first process", {{2, {1, std::nullopt}}}, 2, ""},
        ClimbCase{"a process gone", {}, 2, ""},
        ClimbCase{"a WebKit process while Safari runs",
                  {{2, {1, webKit}}, {9, {1, ProcessApplication{"com.apple.Safari", "Safari Technology"}}}}, 2,
                  "com.apple.Safari Safari Technology"},
        ClimbCase{"a WebKit process while a nameless Safari runs",
                  {{2, {1, webKit}}, {9, {1, ProcessApplication{"com.apple.Safari", ""}}}}, 2,
                  "com.apple.Safari Safari"},
        ClimbCase{"a WebKit process without Safari", {{2, {1, webKit}}}, 2, ""}),
    CaseName());

}  // namespace
