#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

// The self-checks and the report, with the engine driving the stand-in recorder.
class DiagnosticsChecksTest : public EngineFixture {
protected:
    // Each published check as the report writes it.
    QStringList checks() const {
        // Builds each line as "[ok] " or "[FAIL] ", then name, ": " and detail, which is the
        // report's check line without its two-space indent.
        QStringList found;
        for (const auto& check : diagnostics.checks())
            found << (check.ok ? "[ok] " : "[FAIL] ") + check.name + ": " + check.detail;
        return found;
    }
    // run() keeps the scheduler going until the returned task has finished, so the checks are
    // published by the time this returns.
    void runChecks() { run(diagnostics.runChecks(engine)); }

    QStringList reportLines() const { return diagnostics.report().split('\n'); }
    // The report's lines from the one that is `heading` to the next empty line or the end.
    QStringList section(const QString& heading) const {
        const QStringList all = reportLines();
        QStringList found;
        // indexOf gives -1 when the heading is absent, so i starts at 0 and the i > 0 guard
        // returns an empty list instead of reading from the top. For a heading at index 7,
        // collection starts at 8.
        for (qsizetype i = all.indexOf(heading) + 1; i > 0 && i < all.size() && !all[i].isEmpty(); ++i) found << all[i];
        return found;
    }
};

TEST_F(DiagnosticsChecksTest, ARunChecksThePermissionThenTheRecordersControls) {
    showRecordings({"Standup"});
    // No checks are published until a run completes.
    EXPECT_EQ(checks(), QStringList{}) << "nothing before the first run";

    runChecks();

    // With the recorder idle and showing a recording, the list goes permission, process, window,
    // then the idle-state controls, and ends with the label translations.
    EXPECT_EQ(checks(), (QStringList{
                            "[ok] Accessibility permission: Allowed",
                            "[ok] Voice Memos running: Yes",
                            "[ok] Voice Memos window: 1 open",
                            "[ok] Record button: Found",
                            "[ok] Recordings list: Found",
                            "[ok] Delete button: Found (a recording is selected)",
                            "[ok] Title field: Found (a recording is selected)",
                            "[ok] Button labels: 4 translations of Done, 5 of Delete loaded from Voice Memos",
                        }));
    // checking() drops back to false once the run is over.
    EXPECT_FALSE(diagnostics.checking());
}

TEST_F(DiagnosticsChecksTest, ARecorderThatDoesNotRunIsNotAskedAnything) {
    // Accessibility is refused and the recorder was never launched.
    ax.setTrusted(false);

    runChecks();

    // The list ends at the failed running check, so no window or control lookups follow.
    EXPECT_EQ(checks(), (QStringList{
                            "[FAIL] Accessibility permission: Not allowed: Tellhaven can't control Voice Memos",
                            "[FAIL] Voice Memos running: No (Tellhaven opens it when needed)",
                        }));
    EXPECT_FALSE(recorder.isRunning()) << "the checks launched the recorder";
}

TEST_F(DiagnosticsChecksTest, ASecondRunWhileOneIsUnderWayIsDropped) {
    showRecordings({"Standup"});
    runChecks();
    const auto earlier = diagnostics.checks();
    // A silent recorder keeps the engine's scan waiting out its time-out.
    recorder.setFaults({.noAnswer = true});
    int published = 0;
    // Counts every publication of the check list until the end of the test, when the subscription
    // is released.
    auto subscription = diagnostics.checks.observe([&] { ++published; });

    // Half a second in, while the engine still waits for the recorder, the user asks again.
    std::shared_ptr<Pending<void>> second;
    bool checkingThen = false;
    std::vector<Diagnostics::Check> shownThen;
    // Fires at half a second of virtual time, while the first run is still waiting out the
    // recorder's silence.
    after(0.5, [&] {
        checkingThen = diagnostics.checking();
        shownThen = diagnostics.checks();
        second = spawnOnMain(diagnostics.runChecks(engine));
    });
    // The first run is spawned after the timer is set, and finish drives the scheduler until it
    // completes.
    auto first = spawnOnMain(diagnostics.runChecks(engine));
    finish(*first);

    ASSERT_TRUE(second);
    EXPECT_TRUE(checkingThen);
    // During a run the previous results stay visible rather than being cleared.
    EXPECT_EQ(shownThen, earlier) << "the previous results went before the new ones came";
    ASSERT_TRUE(second->value);
    // The second request finished before the first one did, so it was dropped at once instead of
    // being queued behind the first.
    EXPECT_LT(second->at, first->at) << "the second run waited for the first";
    EXPECT_FALSE(diagnostics.checking());
    // Only the first run published anything, so the dropped request published nothing.
    EXPECT_EQ(published, 1);
    // The scan stops at the window check, whose detail gives the no-answer message.
    EXPECT_EQ(checks(), (QStringList{
                            "[ok] Accessibility permission: Allowed",
                            "[ok] Voice Memos running: Yes",
                            "[FAIL] Voice Memos window: Voice Memos didn't answer. It may be busy; try again.",
                        }));
}

TEST_F(DiagnosticsChecksTest, TheReportInFull) {
    showRecordings({"Standup"});
    // While recording, the checks look for the stop and pause controls in place of the delete
    // button and title field.
    recorder.record();
    // The microphone permission is read through this callback when the report is built.
    microphoneGranted = [] { return false; };
    system.languages = {"de-DE", "en-GB"};
    runChecks();
    // Stamped with the scheduler's starting wall-clock time, 09:12:00.
    diagnostics.record("Start failed: Voice Memos didn't respond.");

    // Layout is header lines, an empty line, then "Checks:" with lines indented by two spaces, an
    // empty line, and "Recent events:" with each event as time, two spaces and the message. There
    // is no trailing newline.
    EXPECT_EQ(diagnostics.report(), "Tellhaven 0.1.0 (42)\n"
                                    "Debian GNU/Linux 12 (bookworm), kernel 6.1.0\n"
                                    "Voice Memos 3.1 (312.4)\n"
                                    "Language: de-DE, en-GB\n"
                                    "Accessibility: allowed\n"
                                    "Microphone: NOT allowed\n"
                                    "\n"
                                    "Checks:\n"
                                    "  [ok] Accessibility permission: Allowed\n"
                                    "  [ok] Voice Memos running: Yes\n"
                                    "  [ok] Voice Memos window: 1 open\n"
                                    "  [ok] Stop button: Found while recording\n"
                                    "  [ok] Pause / Resume button: Found\n"
                                    "  [ok] Button labels: 4 translations of Done, 5 of Delete loaded from Voice Memos\n"
                                    "\n"
                                    "Recent events:\n"
                                    "  09:12:00  Start failed: Voice Memos didn't respond.");
}

TEST_F(DiagnosticsChecksTest, BeforeAnyRunAndEventTheSectionsSaySo) {
    // With no run and no events, each section holds a single placeholder line.
    EXPECT_EQ(section("Checks:"), QStringList{"  (not run yet)"});
    EXPECT_EQ(section("Recent events:"), QStringList{"  (none)"});
}

TEST_F(DiagnosticsChecksTest, AFailedCheckIsMarkedFail) {
    launch();
    recorder.closeWindow();
    runChecks();

    // The third check line is the window check, and its detail says the window will be reopened.
    EXPECT_EQ(section("Checks:").at(2), "  [FAIL] Voice Memos window: None open (Tellhaven reopens it when needed)");
}

TEST_F(DiagnosticsChecksTest, OnlyTheNewest40EventsAreReported) {
    for (const int recorded : {1, 40, 50, 60}) {
        // A fresh Diagnostics for each count keeps the logs from adding up across iterations, and
        // its microphone callback answers granted.
        Diagnostics fresh{{scheduler, ax, workspace, bundles, system, [] { return true; }}};
        QStringList expected;
        for (int i = 1; i <= recorded; ++i) fresh.record(QString("event %1").arg(i));
        // Expects the newest 40. For 50 recorded that is events 11 to 50, and for 1 or 40 it is
        // all of them.
        for (int i = std::max(1, recorded - 39); i <= recorded; ++i) expected << QString("  09:12:00  event %1").arg(i);

        const QString report = fresh.report();
        // Takes everything after the events heading. Because the report ends without a newline,
        // the split yields exactly the event lines.
        EXPECT_EQ(report.section("Recent events:\n", 1).split('\n'), expected) << recorded << " events";
    }
}

struct LanguagesCase {
    QStringList preferred;
    QString line;
};

TEST_F(DiagnosticsChecksTest, TheFirstThreePreferredLanguages) {
    // An empty list still writes "Language: " with its trailing space, and a fourth language is
    // dropped.
    for (const auto& c : {LanguagesCase{{}, "Language: "}, LanguagesCase{{"fr-FR"}, "Language: fr-FR"},
                          LanguagesCase{{"de-DE", "en-GB"}, "Language: de-DE, en-GB"},
                          LanguagesCase{{"ja-JP", "ja", "en-US", "en"}, "Language: ja-JP, ja, en-US"}}) {
        system.languages = c.preferred;
        // The languages are read when report() is called, so changing them between reports is
        // enough.
        EXPECT_EQ(reportLines().at(3), c.line);
    }
}

struct PermissionsCase {
    bool trusted;
    bool microphone;
    QStringList lines;
};

TEST_F(DiagnosticsChecksTest, PermissionsAsTheyStandAtTheReport) {
    for (const auto& c : {PermissionsCase{true, true, {"Accessibility: allowed", "Microphone: allowed"}},
                          PermissionsCase{false, true, {"Accessibility: NOT allowed", "Microphone: allowed"}},
                          PermissionsCase{true, false, {"Accessibility: allowed", "Microphone: NOT allowed"}}}) {
        ax.setTrusted(c.trusted);
        microphoneGranted = [&c] { return c.microphone; };
        // Both permissions are read when report() is called, not when checks are run, and no run
        // happens here.
        EXPECT_EQ(reportLines().mid(4, 2), c.lines);
    }
}

// The recorder's information dictionary as a test writes it.
class ScriptedInfo final : public Bundles {
public:
    // Only infoDictionary answers, with whatever map the case sets, and every other lookup answers
    // nothing.
    std::optional<QString> urlForResource(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QVariant> readPropertyList(const QString&) override { return {}; }
    std::optional<QVariantMap> infoDictionary(const QString&) override { return info; }
    std::optional<QVariantMap> info;
};

struct VersionsCase {
    const char* name;
    std::optional<QString> version;
    std::optional<QString> build;
    bool recorderInstalled;
    std::optional<QVariantMap> recorderInfo;
    QStringList lines;
};

TEST_F(DiagnosticsChecksTest, VersionsThatCannotBeReadAreQuestionMarks) {
    // A value that is not a string, such as a double or a list, prints "?", a missing build prints
    // "(?)", and a missing dictionary or an uninstalled recorder prints "? (?)" even when a
    // dictionary is set.
    const VersionsCase cases[] = {
        {"all known", "2.0", "118", true, QVariantMap{{"CFBundleShortVersionString", "3.1"}, {"CFBundleVersion", "312.4"}},
         {"Tellhaven 2.0 (118)", "Voice Memos 3.1 (312.4)"}},
        {"no build number", "2.0", std::nullopt, true, QVariantMap{{"CFBundleShortVersionString", "3.1"}},
         {"Tellhaven 2.0 (?)", "Voice Memos 3.1 (?)"}},
        {"not strings", std::nullopt, std::nullopt, true,
         QVariantMap{{"CFBundleShortVersionString", 3.1}, {"CFBundleVersion", QVariantList{"312"}}},
         {"Tellhaven ? (?)", "Voice Memos ? (?)"}},
        {"no information", "2.0", "118", true, std::nullopt, {"Tellhaven 2.0 (118)", "Voice Memos ? (?)"}},
        {"recorder not installed", "2.0", "118", false,
         QVariantMap{{"CFBundleShortVersionString", "3.1"}, {"CFBundleVersion", "312.4"}},
         {"Tellhaven 2.0 (118)", "Voice Memos ? (?)"}},
    };
    for (const VersionsCase& c : cases) {
        ScriptedInfo bundles;
        bundles.info = c.recorderInfo;
        // Uses the scripted info for bundles but shares the fixture's scheduler, accessibility,
        // workspace and system info.
        Diagnostics scripted{{scheduler, ax, workspace, bundles, system, [] { return true; }}};
        system.version = c.version;
        system.build = c.build;
        // The fixture's recorder decides whether the recorder counts as installed, which hides the
        // dictionary in the last case.
        recorder.setFaults({.notInstalled = !c.recorderInstalled});

        const QStringList lines = scripted.report().split('\n');
        EXPECT_EQ((QStringList{lines.at(0), lines.at(2)}), c.lines) << c.name;
    }
}

}  // namespace
