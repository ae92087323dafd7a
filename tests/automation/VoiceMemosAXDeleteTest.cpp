#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tellhaven;

namespace {

using Result = VoiceMemosAX::Result;
using Level = SystemLog::Level;

class DeleteTest : public EngineFixture {
public:
    // Serials rather than titles, so two recordings titled Memo can still be told apart.
    std::vector<std::uint64_t> remaining() const {
        std::vector<std::uint64_t> serials;
        for (const auto& recording : recorder.recordings()) serials.push_back(recording.serial);
        return serials;
    }
};

struct FoundCase {
    const char* name;
    // nullopt deletes by title alone.
    std::optional<VoiceMemosAX::Stamp> stamp;
};

class DeleteFoundTest : public DeleteTest, public ::testing::WithParamInterface<FoundCase> {};

TEST_P(DeleteFoundTest, RemovesTheShownRecordingAndSeesItGone) {
    // Memo is the second and newest recording. The delete returns at 0.25 s, and only Older's
    // serial remains.
    auto serials = showRecordings({"Older", "Memo"});
    EXPECT_EQ(run(engine.deleteRecording("Memo", GetParam().stamp)), Result::ok());
    EXPECT_DOUBLE_EQ(toSeconds(returnedAt), 0.25);
    EXPECT_EQ(remaining(), std::vector{serials[0]});
    EXPECT_EQ(notes(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteFoundTest,
                         ::testing::Values(FoundCase{"withTheStamp", EngineFixture::stampAt(1)},
                                           FoundCase{"byTitleAlone", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeleteTest, ARecordingMadeInTheSameMinuteAsAnotherIsSeenRemoved) {
    launch();
    // Both rows show the same date text, so the stamp has to pick out the newer one; only older
    // survives.
    auto older = recorder.addRecording("Weekly sync", dateText(7), "0:08");
    auto newest = recorder.addRecording("New Recording", dateText(7), "0:04");
    recorder.select(newest);
    EXPECT_EQ(run(engine.deleteRecording("New Recording", stampAt(7, 2))), Result::ok());
    EXPECT_EQ(remaining(), std::vector{older});
}

TEST_F(DeleteTest, TheLastRecordingLeavesAnEmptyListThatCountsAsRemoved) {
    // Deleting the only recording leaves an empty list, which must read as removed rather than as
    // a missing list.
    showRecordings({"Memo"});
    EXPECT_EQ(run(engine.deleteRecording("Memo", stampAt(0))), Result::ok());
    EXPECT_TRUE(remaining().empty());
}

TEST_F(DeleteTest, AStampNoLongerListedIsGoneBeforeAnySearch) {
    auto serials = showRecordings({"Memo"});
    // No shown row carries this stamp's text, so gone is answered at time 0 and nothing is
    // removed.
    EXPECT_EQ(run(engine.deleteRecording("Memo", VoiceMemosAX::Stamp{"1 Jan 2020 at 10:00", 1, {}})), Result::gone());
    EXPECT_EQ(returnedAt, Instant{0});
    EXPECT_EQ(remaining(), serials);
}

TEST_F(DeleteTest, ARecordingNeverShownIsNotFoundSilently) {
    auto serials = showRecordings({"Memo", "Other", "Third"});
    // Other is shown and no stamp is given. The search runs out at 10 s (40 × 0.25 s) with
    // notFound, and leaves no note and no error log.
    recorder.select(serials[1]);
    EXPECT_EQ(run(engine.deleteRecording("Memo", std::nullopt)), Result::notFound());
    EXPECT_DOUBLE_EQ(toSeconds(returnedAt), 40 * 0.25);
    EXPECT_EQ(remaining().size(), 3u);
    EXPECT_EQ(notes(), QStringList{});
    EXPECT_EQ(logLines(Level::error), QStringList{});
}

// Two recordings share the title "Memo"; Delete may remove only the one whose stamp is given.
struct SameTitleCase {
    const char* name;
    // Which of the two ("Memo" at 09:00, then the newest "Memo" at 09:01) is shown and which is meant.
    int shown;
    // meant indexes serials, and stampAt(meant) is the stamp passed to the delete.
    int meant;
    Result expected;
    QStringList log;
};

class DeleteSameTitleTest : public DeleteTest, public ::testing::WithParamInterface<SameTitleCase> {};

TEST_P(DeleteSameTitleTest, NeverRemovesAnotherRecording) {
    auto serials = showRecordings({"Memo", "Memo"});
    recorder.select(serials[GetParam().shown]);
    EXPECT_EQ(run(engine.deleteRecording("Memo", stampAt(GetParam().meant))), GetParam().expected);
    // The expected remainder is serials minus the meant one on success. It is reversed because
    // remaining() lists the newest first.
    std::vector<std::uint64_t> kept = serials;
    if (GetParam().expected == Result::ok()) std::erase(kept, serials[GetParam().meant]);
    std::reverse(kept.begin(), kept.end());
    EXPECT_EQ(remaining(), kept);
    // The default-level log records whether the newest row was pressed to bring it into the field.
    EXPECT_EQ(logLines(Level::defaultLevel), GetParam().log);
}

const QStringList rowPressed{"selected the newest recording in the list"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteSameTitleTest,
    ::testing::Values(SameTitleCase{"theNewestShownAndMeant", 1, 1, Result::ok(), {}},
                      // The field shows the meant title but another recording: it is never pressed.
                      SameTitleCase{"theNewestShownTheOlderMeant", 1, 0, Result::notFound(), {}},
                      // The newest row is the one meant; pressing it brings it into the field.
                      SameTitleCase{"theOlderShownTheNewestMeant", 0, 1, Result::ok(), rowPressed}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    // arrange receives Older's serial so a case can show it during the delete.
    void (*arrange)(EngineFixture&, std::uint64_t older);
    Result expected;
    QStringList notes;
    // Whether the recorder really removed it.
    bool removed;
};

class DeleteFailureTest : public DeleteTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DeleteFailureTest, ReportsWhatWentWrong) {
    auto serials = showRecordings({"Older", "Memo"});
    GetParam().arrange(*this, serials[0]);
    EXPECT_EQ(run(engine.deleteRecording("Memo", stampAt(1))), GetParam().expected);
    EXPECT_EQ(notes(), GetParam().notes);
    EXPECT_EQ(remaining().size(), GetParam().removed ? 1u : 2u);
}

const Result stillShown = Result::failed("Voice Memos still shows the recording.");

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteFailureTest,
    ::testing::Values(
        FailureCase{"noDeleteButton", [](EngineFixture& f, std::uint64_t) { f.recorder.setFaults({.hideDeleteButton = true}); },
                    Result::failed("Couldn't find Voice Memos' Delete button."),
                    {"Delete: the Delete button wasn't found"}, false},
        FailureCase{"deleteRefused",
                    [](EngineFixture& f, std::uint64_t) { f.recorder.setFaults({.refusedPresses = {"Delete"}}); },
                    Result::failed("Voice Memos didn't accept the Delete press."), {}, false},
        FailureCase{"recordingStays",
                    [](EngineFixture& f, std::uint64_t) { f.recorder.setFaults({.deleteKeepsRecording = true}); },
                    stillShown, {}, false},
        // The field moves on, but the list still holds the recording.
        FailureCase{"recordingStaysListedWhileAnotherIsShown",
                    [](EngineFixture& f, std::uint64_t older) {
                        // The press is kept, and at 0.1 s Older is shown. The field no longer
                        // shows Memo but the list still does, so the result is still stillShown.
                        f.recorder.setFaults({.deleteKeepsRecording = true});
                        f.after(0.1, [&f, older] { f.recorder.select(older); });
                    },
                    stillShown, {}, false},
        // Without a window nothing tells whether it went.
        FailureCase{"windowClosedAfterThePress",
                    [](EngineFixture& f, std::uint64_t) { f.after(0.1, [&f] { f.recorder.closeWindow(); }); },
                    stillShown, {}, true},
        FailureCase{"noAnswerAfterThePress",
                    [](EngineFixture& f, std::uint64_t) {
                        // The recorder stops answering after a successful press, so the result is
                        // noAnswer even though the recording went.
                        f.after(0.1, [&f] { f.recorder.setFaults({.noAnswer = true}); });
                    },
                    Result::noAnswer(), {}, true},
        FailureCase{"recorderQuitAfterThePress",
                    [](EngineFixture& f, std::uint64_t) { f.after(0.1, [&f] { f.recorder.quit(); }); },
                    Result::noAnswer(), {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
