#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tellhaven;

namespace {

// Each check as one line, so that a table states a whole answer.
QStringList lines(const std::vector<Diagnostics::Check>& checks) {
    // "ok" is padded to the width of "FAIL " so that the names line up.
    QStringList found;
    for (const auto& check : checks)
        found << (check.ok ? QStringLiteral("ok   ") : QStringLiteral("FAIL ")) + check.name + QStringLiteral(": ") + check.detail;
    return found;
}

// The checks as `engine` answers them on its actor, as the diagnostics run asks for them.
Task<std::vector<Diagnostics::Check>> checksOf(VoiceMemosAX& engine, Runtime& runtime) {
    // healthChecks() is called on the actor, and the result is awaited back on the caller's side.
    auto onActor = runOn(runtime.actor(), [&engine] { return engine.healthChecks(); });
    co_return co_await onActor;
}

class HealthFixture : public EngineFixture {
public:
    QStringList healthChecks() { return lines(run(checksOf(engine, scheduler))); }
};

// What the stand-in's own table holds, in its four languages.
const QString labelsLoaded = "ok   Button labels: 4 translations of Done, 5 of Delete loaded from Voice Memos";

struct HealthCase {
    const char* name;
    std::function<void(EngineFixture&)> arrange;
    QStringList expected;  // without the labels line, which every answer but the silent one ends with
    // Prints the case by name only, since the std::function member has no printable form.
    friend void PrintTo(const HealthCase& c, std::ostream* out) { *out << c.name; }
};

class HealthTest : public HealthFixture, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthTest, AnswersWhatOneScanSees) {
    const HealthCase& c = GetParam();
    c.arrange(*this);
    QStringList expected = c.expected;
    // A one-line answer is the unanswered window check. Every longer answer ends with the labels
    // line.
    if (expected.size() > 1) expected << labelsLoaded;
    EXPECT_EQ(healthChecks(), expected);
}

const QStringList everyControlShown{
    "ok   Voice Memos window: 1 open",
    "ok   Record button: Found",
    "ok   Recordings list: Found",
    "ok   Delete button: Found (a recording is selected)",
    "ok   Title field: Found (a recording is selected)",
};

INSTANTIATE_TEST_SUITE_P(
    Scans, HealthTest,
    ::testing::Values(
        HealthCase{"notRunning", [](EngineFixture&) {},
                   {"FAIL Voice Memos window: Voice Memos didn't answer. It may be busy; try again."}},
        HealthCase{"noAnswer",
                   [](EngineFixture& f) {
                       // Unanswered after showing a recording gives the same single line as a
                       // recorder that is not running.
                       f.showRecordings({"Memo"});
                       f.recorder.setFaults({.noAnswer = true});
                   },
                   {"FAIL Voice Memos window: Voice Memos didn't answer. It may be busy; try again."}},
        HealthCase{"idleWithARecordingSelected", [](EngineFixture& f) { f.showRecordings({"Memo"}); }, everyControlShown},
        HealthCase{"noWindowOpen",
                   [](EngineFixture& f) {
                       f.showRecordings({"Memo"});
                       // With no window every control check fails, each with its own hint.
                       f.recorder.closeWindow();
                   },
                   {
                       "FAIL Voice Memos window: None open (Tellhaven reopens it when needed)",
                       "FAIL Record button: Not found (is a recording in progress, or is another screen open?)",
                       "FAIL Recordings list: Not found",
                       "FAIL Delete button: Not shown (select a recording to check)",
                       "FAIL Title field: Not shown (select a recording to check)",
                   }},
        HealthCase{"anEmptyList", [](EngineFixture& f) { f.showRecordings({}); },
                   {
                       "ok   Voice Memos window: 1 open",
                       "ok   Record button: Found",
                       "FAIL Recordings list: Not found",
                       "FAIL Delete button: Not shown (select a recording to check)",
                       "FAIL Title field: Not shown (select a recording to check)",
                   }},
        HealthCase{"twoWindows",
                   [](EngineFixture& f) {
                       f.showRecordings({"Memo"});
                       const AXElement window = f.windows().front();
                       // The override lists the same window twice; only the count in the first
                       // line changes.
                       f.recorder.setFaults({.attributeOverrides = {{"AXWindows", AXList{window, window}}}});
                   },
                   [] {
                       QStringList twice = everyControlShown;
                       twice[0] = "ok   Voice Memos window: 2 open";
                       return twice;
                   }()},
        HealthCase{"recording",
                   [](EngineFixture& f) {
                       f.showRecordings({"Memo"});
                       // While recording, Stop and Pause / Resume are checked in place of the idle
                       // controls.
                       f.recorder.record();
                   },
                   {
                       "ok   Voice Memos window: 1 open",
                       "ok   Stop button: Found while recording",
                       "ok   Pause / Resume button: Found",
                   }},
        HealthCase{"recordingPaused",
                   [](EngineFixture& f) {
                       f.showRecordings({"Memo"});
                       f.recorder.record();
                       // Pausing only adds "(paused)" to the Pause / Resume line.
                       f.recorder.pause();
                   },
                   {
                       "ok   Voice Memos window: 1 open",
                       "ok   Stop button: Found while recording",
                       "ok   Pause / Resume button: Found (paused)",
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A recorder whose bundle has no localization table: only the English fallbacks are known.
class BundleWithoutTable final : public Bundles {
public:
    // Forwards property-list and info-dictionary reads to the real bundles, but never returns a
    // resource URL, so the labels table is never found.
    explicit BundleWithoutTable(Bundles& real) : real_(real) {}
    std::optional<QString> urlForResource(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QVariant> readPropertyList(const QString& url) override { return real_.readPropertyList(url); }
    std::optional<QVariantMap> infoDictionary(const QString& url) override { return real_.infoDictionary(url); }

private:
    Bundles& real_;
};

TEST_F(HealthFixture, WithoutTheRecordersTableTheLabelsCheckFails) {
    BundleWithoutTable withoutTable{bundles};
    VoiceMemosLabels englishOnly{workspace, withoutTable};
    // A second engine built on the English-only labels, sharing the fixture's other parts.
    VoiceMemosAX untranslated{{scheduler, ax, postedKeys, workspace, englishOnly, log, diagnostics}};
    showRecordings({"Memo"});

    const QStringList checks = lines(run(checksOf(untranslated, scheduler)));

    // Five control checks for an idle selected recording plus the labels line. With one fallback
    // label each, the labels check fails.
    ASSERT_EQ(checks.size(), 6);
    EXPECT_EQ(checks.last(), "FAIL Button labels: 1 translations of Done, 1 of Delete loaded from Voice Memos");
}

TEST_F(HealthFixture, EveryCheckHasAnIdOfItsOwn) {
    showRecordings({"Memo"});
    // Two separate runs are pooled, so ids must differ both within a run and between runs.
    auto both = run(checksOf(engine, scheduler));
    const auto again = run(checksOf(engine, scheduler));
    both.insert(both.end(), again.begin(), again.end());
    QSet<QUuid> ids;
    for (const auto& check : both) ids.insert(check.id);
    EXPECT_EQ(ids.size(), qsizetype(both.size()));
}

}  // namespace
