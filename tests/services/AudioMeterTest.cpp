/*
 * Drives AudioMeter through a scripted microphone, fake permissions and virtual time, and reads
 * its results through levels(), currentDb(), thresholdDb() and silentFor(). The fixture's sample()
 * advances by one emit interval and then pushes one buffer, so each call emits exactly one level.
 * The expected values follow rules that the assertions pin down. A bar is (dB + 60) / 45 clamped
 * to 0..1. The threshold is the learnt floor plus 9 dB but never below -56. The silence clock
 * restarts only after three samples in a row above the threshold. Starting is a coroutine spawned
 * on main, which lets a test leave a permission question open.
 */
#include "services/AudioMeter.h"
#include "support/FakePermissions.h"
#include "support/ScriptedAudioInput.h"
#include "support/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace tellhaven;

namespace {

class AudioMeterTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    FakePermissions permissions;
    ScriptedAudioInput microphone;
    AudioMeter meter{scheduler, permissions, microphone};

    void start() {
        spawn(scheduler.main(), meter.start());
        // Runs the spawned start as far as it can go: either to its end or to a permission
        // question left open.
        scheduler.runUntilIdle();
    }
    void startListening() {
        start();
        ASSERT_TRUE(meter.isListening());
    }
    // One buffer just as the next sample is due, so that every call emits one sample.
    void sample(float db) {
        scheduler.advanceBy(seconds(AudioMeter::emitInterval));
        microphone.pushLevel(db);
        scheduler.runUntilIdle();
    }
    void sample(int count, float db) {
        for (int i = 0; i < count; ++i) sample(db);
    }
    bool barsEmpty() const {
        // All bars at zero is the meter's state before any sample and after stop.
        return meter.levels() == std::vector<float>(AudioMeter::barCount, 0.0f);
    }
};

struct StartCase {
    const char* name;
    PermissionStatus status;
    bool userAnswer;
    bool hasDevice;
    bool listens;
    // How many times the user is expected to be asked; only the notDetermined cases ask.
    int questions;
};

class AudioMeterStartTest : public AudioMeterTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AudioMeterStartTest, ListensOnlyWithTheMicrophoneAllowedAndPresent) {
    const StartCase& c = GetParam();
    permissions.microphoneStatus = c.status;
    permissions.microphoneAnswer = c.userAnswer;
    microphone.hasDevice = c.hasDevice;

    start();

    EXPECT_EQ(meter.isListening(), c.listens);
    EXPECT_EQ(microphone.capturing(), c.listens);
    EXPECT_EQ(permissions.microphoneRequests, c.questions);
    if (c.listens) return;
    // An idle meter never counts silence, so no reminder or auto-stop can follow.
    scheduler.advanceBy(seconds(60));
    microphone.pushLevel(-90);
    scheduler.runUntilIdle();
    EXPECT_EQ(meter.silentFor(), 0);
    EXPECT_TRUE(barsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioMeterStartTest,
    ::testing::Values(StartCase{"allowed", PermissionStatus::authorized, false, true, true, 0},
                      StartCase{"asked and granted", PermissionStatus::notDetermined, true, true, true, 1},
                      StartCase{"asked and refused", PermissionStatus::notDetermined, false, true, false, 1},
                      StartCase{"denied", PermissionStatus::denied, true, true, false, 0},
                      StartCase{"restricted", PermissionStatus::restricted, true, true, false, 0},
                      StartCase{"no input device", PermissionStatus::authorized, true, false, false, 0}),
    [](const auto& info) {
        // Keeps only letters and digits, since gtest test names may not contain spaces or
        // punctuation.
        std::string name;
        for (char ch : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

TEST_F(AudioMeterTest, AStopWhileThePermissionQuestionIsOpenKeepsTheMicrophoneOff) {
    permissions.microphoneStatus = PermissionStatus::notDetermined;
    // Leaves the question unanswered until answerMicrophone is called.
    permissions.microphoneAnswer.reset();
    start();
    meter.stop();  // the recording ended while the user was still deciding

    permissions.answerMicrophone(true);
    scheduler.runUntilIdle();

    EXPECT_FALSE(meter.isListening());
    // The late grant must not open a microphone that stop already gave up.
    EXPECT_EQ(microphone.starts, 0);
}

TEST_F(AudioMeterTest, StartsThatOverlapOpenTheMicrophoneOnce) {
    permissions.microphoneStatus = PermissionStatus::notDetermined;
    permissions.microphoneAnswer.reset();
    start();
    // The second start arrives while the first still waits on the question.
    start();

    permissions.answerMicrophone(true);
    scheduler.runUntilIdle();

    EXPECT_TRUE(meter.isListening());
    EXPECT_EQ(microphone.starts, 1);
}

TEST_F(AudioMeterTest, StartAndStopResetTheBarsAndKeepTheLastLevels) {
    startListening();
    sample(45, -30);
    ASSERT_FALSE(barsEmpty());
    // 45 samples at -30 pass the 40-sample warm-up, so the floor of -30 plus 9 gives -21.
    ASSERT_FLOAT_EQ(meter.thresholdDb(), -21);

    start();  // already listening: nothing changes
    EXPECT_EQ(microphone.starts, 1);
    EXPECT_FALSE(barsEmpty());

    meter.stop();
    EXPECT_FALSE(meter.isListening());
    EXPECT_FALSE(microphone.capturing());
    EXPECT_TRUE(barsEmpty());
    EXPECT_EQ(meter.levels().size(), AudioMeter::barCount);
    EXPECT_EQ(meter.currentDb(), -30) << "the last emitted level is kept";
    EXPECT_EQ(meter.thresholdDb(), -21) << "the learnt threshold is kept";

    // A buffer still on its way to the main thread when the meter stops is dropped.
    startListening();
    microphone.pushLevel(-5);
    meter.stop();
    startListening();
    sample(-50);
    EXPECT_EQ(meter.currentDb(), -50);
    // The floor is learnt afresh: 40 new samples before the threshold moves.
    sample(38, -50);
    // The threshold is still the old -21 after 39 samples, because stop cleared the history and
    // the threshold keeps its last value until 40 new samples arrive.
    EXPECT_EQ(meter.thresholdDb(), -21);
    sample(-50);
    // The 40th sample completes the warm-up: -50 + 9 = -41.
    EXPECT_EQ(meter.thresholdDb(), -41);
}

TEST_F(AudioMeterTest, TheBarsScrollWithTheNewestLast) {
    struct Step {
        float db;
        float bar;
    };
    // Each bar is (dB + 60) / 45 clamped to 0..1, so -37.5 gives 22.5 / 45 = 0.5, -51 gives 0.2,
    // and -15 already reaches 1.
    const Step steps[] = {{-80, 0}, {-60, 0}, {-37.5f, 0.5f}, {-15, 1}, {0, 1}, {-51, 0.2f}};
    startListening();
    std::vector<float> expected(AudioMeter::barCount, 0.0f);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.db);
        sample(step.db);
        // The oldest bar drops off the front and the new one is appended at the end.
        expected.erase(expected.begin());
        expected.push_back(step.bar);
        ASSERT_EQ(meter.levels().size(), AudioMeter::barCount);
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(meter.levels()[i], expected[i], 1e-6) << i;
    }
}

TEST_F(AudioMeterTest, BuffersBetweenSamplesOnlyRaiseThePeak) {
    startListening();
    auto pushAfter = [&](double secs, float db) {
        scheduler.advanceBy(seconds(secs));
        microphone.pushLevel(db);
        scheduler.runUntilIdle();
    };
    pushAfter(0.03, -50);
    pushAfter(0.03, -20);
    // The buffers at 0.03 and 0.06 s fall before the first emit, so nothing shows yet and
    // currentDb is still lowestDb.
    EXPECT_TRUE(barsEmpty());
    EXPECT_EQ(meter.currentDb(), AudioMeter::lowestDb);

    pushAfter(0.02, -40);  // 0.08 s after the start: a sample with the highest level since
    EXPECT_EQ(meter.currentDb(), -20);
    pushAfter(0.08, -45);
    EXPECT_EQ(meter.currentDb(), -45) << "the peak starts again after each sample";
}

// The microphone delivers a few buffers at a time; each keeps its own level, so a loud word in
// one of them shows at its full level however quiet the others are.
TEST_F(AudioMeterTest, ADeliveryOfSeveralBuffersMeasuresEachBuffer) {
    struct DeliveryCase {
        const char* name;
        std::vector<float> dbs;
        float emitted;
    };
    const DeliveryCase cases[] = {
        {"one buffer", {-33}, -33},
        {"loud between quiet", {-50, -20, -40}, -20},
        {"loud last", {-60, -60, -12}, -12},
        {"all quiet", {-58, -57, -59, -58}, -57},
    };
    startListening();
    for (const DeliveryCase& c : cases) {
        std::vector<float> delivery;
        for (float db : c.dbs) {
            const auto buffer = ScriptedAudioInput::bufferAt(db);
            delivery.insert(delivery.end(), buffer.begin(), buffer.end());
        }
        scheduler.advanceBy(seconds(AudioMeter::emitInterval));
        microphone.push(delivery);
        scheduler.runUntilIdle();
        EXPECT_EQ(meter.currentDb(), c.emitted) << c.name;
        // The newest bar follows the same (dB + 60) / 45 mapping, so -12 gives 48 / 45, which is
        // clamped to 1.
        EXPECT_NEAR(meter.levels().back(), std::clamp((c.emitted + 60) / 45, 0.0f, 1.0f), 1e-6) << c.name;
    }
}

TEST_F(AudioMeterTest, TheFloorIsTheTenthPercentileOfTheHistoryAfterTheWarmUp) {
    startListening();
    // Five distinct low samples make the position taken from the sorted history visible.
    for (float low : {-50.0f, -49.0f, -48.0f, -47.0f, -46.0f}) sample(low);
    sample(34, -30);
    EXPECT_EQ(meter.thresholdDb(), AudioMeter::lowestDb) << "learnt before 40 samples";
    EXPECT_EQ(meter.silentFor(), 0) << "the warm-up counted as silence";

    sample(-30);  // 40 samples: the fifth lowest is the floor
    EXPECT_EQ(meter.thresholdDb(), -46 + 9);
    sample(9, -30);  // 49 samples: still the fifth
    EXPECT_EQ(meter.thresholdDb(), -46 + 9);
    // The floor is the element at index count / 10 of the sorted history: 40 and 49 samples give
    // index 4, which is -46, and 50 samples give index 5, the first -30.
    sample(-30);  // 50 samples: the sixth
    EXPECT_EQ(meter.thresholdDb(), -30 + 9);
}

TEST_F(AudioMeterTest, AVeryQuietRoomGetsTheLowestFloor) {
    startListening();
    sample(40, -90);
    // -90 + 9 = -81 is raised to the lowest threshold, -56.
    EXPECT_EQ(meter.thresholdDb(), -56);
}

TEST_F(AudioMeterTest, TheFloorFollowsOnlyTheLast400Samples) {
    startListening();
    sample(400, -40);
    // Quiet samples keep the floor while more than 40 of them remain among the last 400.
    sample(359, -20);
    // 41 quiet samples remain among the last 400, so index 40 of the sorted window is still -40
    // and the threshold is -31. One more loud sample leaves 40 quiet ones, and index 40 becomes
    // -20.
    EXPECT_EQ(meter.thresholdDb(), -31);
    sample(-20);
    EXPECT_EQ(meter.thresholdDb(), -11);
}

struct SilenceCase {
    const char* name;
    std::vector<float> levels;  // after the warm-up in a room at -70 dBFS (threshold -56)
    bool soundHeard;
};

class AudioMeterSilenceTest : public AudioMeterTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(AudioMeterSilenceTest, OnlyThreeLoudSamplesInARowRestartTheSilenceClock) {
    const SilenceCase& c = GetParam();
    startListening();
    sample(40, -70);
    ASSERT_EQ(meter.thresholdDb(), -56);
    // silentFor was still zero at the 39th sample, so after the 40th it is one interval, 0.08 s.
    ASSERT_DOUBLE_EQ(meter.silentFor(), 0.08);

    for (float db : c.levels) sample(db);

    // Without a restart, silentFor grows by 0.08 s per level on top of the 0.08 already counted;
    // for example, three levels give 0.32.
    const double sinceWarmUp = 0.08 * static_cast<double>(c.levels.size() + 1);
    EXPECT_DOUBLE_EQ(meter.silentFor(), c.soundHeard ? 0 : sinceWarmUp);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioMeterSilenceTest,
    ::testing::Values(SilenceCase{"quiet", {-70, -70, -70}, false},
                      SilenceCase{"three loud", {-70, -30, -30, -30}, true},
                      SilenceCase{"two loud then quiet", {-30, -30, -70}, false},
                      SilenceCase{"two loud twice", {-30, -30, -70, -30, -30}, false},
                      SilenceCase{"at the threshold is not loud", {-30, -30, -56, -30}, false},
                      SilenceCase{"just above the threshold", {-55.9f, -55.9f, -55.9f}, true}),
    [](const auto& info) {
        std::string name;
        for (char ch : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
        return name;
    });

TEST_F(AudioMeterTest, TheSilenceClockRunsOnTheContinuousClockAndRestartsOnRequest) {
    startListening();
    sample(50, -70);
    const double quiet = meter.silentFor();
    ASSERT_GT(quiet, 0.7);

    // The user sets the system clock: neither a jump forward nor back counts as quiet time.
    scheduler.shiftWallClock(seconds(3600));
    sample(-70);
    // Each jump of the wall clock still leaves silentFor exactly one interval longer, as if no
    // jump had happened.
    EXPECT_DOUBLE_EQ(meter.silentFor(), quiet + 0.08);
    scheduler.shiftWallClock(seconds(-7200));
    sample(-70);
    EXPECT_DOUBLE_EQ(meter.silentFor(), quiet + 0.16);

    scheduler.advanceBy(seconds(0.05));
    meter.resetSilence();
    EXPECT_EQ(meter.silentFor(), 0);
    scheduler.advanceBy(seconds(0.03));
    microphone.pushLevel(-70);
    scheduler.runUntilIdle();
    EXPECT_DOUBLE_EQ(meter.silentFor(), 0.03) << "measured from the reset";
}

TEST_F(AudioMeterTest, BuffersThatAreNotNumbersAreNoMeasurement) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        // Stopping first makes each round learn from a fresh warm-up of 40 samples.
        meter.stop();
        startListening();
        sample(40, -70);
        const auto bars = meter.levels();
        const double quiet = meter.silentFor();

        std::vector<float> buffer(ScriptedAudioInput::frames, 0.01f);
        // One non-finite sample spoils the whole buffer.
        buffer[100] = bad;
        scheduler.advanceBy(seconds(AudioMeter::emitInterval));
        microphone.push(buffer);
        scheduler.runUntilIdle();
        EXPECT_EQ(meter.levels(), bars);
        EXPECT_EQ(meter.currentDb(), -70);
        // The bad buffer changes nothing: no bar, no level and no silence time.
        EXPECT_EQ(meter.silentFor(), quiet);

        sample(-45);
        EXPECT_EQ(meter.currentDb(), -45);
        // After 41 samples, the floor at index 4 is still -70, so the threshold stays -56.
        EXPECT_EQ(meter.thresholdDb(), -56) << "the floor saw the bad buffer";
    }
}

TEST(AudioMeterDecibels, IsTheRootMeanSquareOfTheFirstChannelInDecibels) {
    struct Case {
        const char* name;
        std::vector<float> samples;
        float db;
    };
    // One full-scale sample among 1024 gives an RMS of sqrt(1/1024) = 1/32, and 20 log10(1/32) =
    // -30.103.
    std::vector<float> click(1024, 0.0f);
    click[0] = 1;
    // Alternating ±0.5 has an RMS of 0.5, and 20 log10(0.5) = -6.0206.
    std::vector<float> square(1024, 0.5f);
    for (std::size_t i = 0; i < square.size(); i += 2) square[i] = -0.5f;
    const Case cases[] = {
        {"no samples", {}, -160},
        {"silence", std::vector<float>(1024, 0.0f), -160},
        {"below the lowest level", std::vector<float>(1024, 1e-9f), -160},
        {"full scale", std::vector<float>(1024, 1.0f), 0},
        {"a tenth", std::vector<float>(1024, 0.1f), -20},
        {"a square wave at half scale", square, -6.0206f},
        {"one click in a buffer", click, -30.103f},
    };
    // Levels are 20 log10 of the RMS, so 0.1 gives -20. The value 1e-9 gives -180, which, like
    // silence and an empty buffer, is reported as -160.
    for (const Case& c : cases) EXPECT_NEAR(AudioMeter::decibels(c.samples), c.db, 1e-3) << c.name;
}

}  // namespace
