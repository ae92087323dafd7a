/*
 * Runs PulseMicUsage against a private PulseAudio server started for each test, and skips when
 * pulseaudio is not installed. ask() turns the callback-based capturingProcesses into a blocking
 * call through a shared promise. An empty list means the server answered that nobody records,
 * while nullopt means no answer came. The tests start recorders, stop or freeze the server, and
 * check which process ids come back.
 */
#include "platform/linux/ProcProcesses.h"
#include "platform/linux/PulseMicUsage.h"
#include "support/PrivateSoundServer.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>

using namespace tellhaven;

namespace {

class PulseMicUsageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateSoundServer::installed()) GTEST_SKIP() << "pulseaudio is not installed";
        ensureApplication();
        server = std::make_unique<PrivateSoundServer>();
        ASSERT_TRUE(server->started()) << "the sound server did not start";
        usage = std::make_unique<PulseMicUsage>(server->address());
    }

    // The answer to one question; the test fails when none comes.
    std::optional<MicUsage::Pids> ask() {
        // The promise is shared with the callback, so it stays alive even if the callback runs
        // after ask() has given up waiting.
        auto answered = std::make_shared<std::promise<std::optional<MicUsage::Pids>>>();
        auto answer = answered->get_future();
        usage->capturingProcesses([answered](std::optional<MicUsage::Pids> pids) { answered->set_value(pids); });
        // Ten seconds bounds a hang. A timeout both records a failure and returns nullopt, so only
        // that failure tells it apart from a real unanswered question.
        if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "no answer";
            return std::nullopt;
        }
        return answer.get();
    }

    std::unique_ptr<PrivateSoundServer> server;
    std::unique_ptr<PulseMicUsage> usage;
};

TEST_F(PulseMicUsageTest, ProgramsRecordingFromAMicrophone) {
    EXPECT_EQ(ask(), MicUsage::Pids{}) << "an answered empty list: nobody records";

    // Recording from out.monitor captures what plays rather than a microphone, so this process
    // must not show up in the answer below.
    server->record({"--record", "--device=out.monitor"});
    const qint64 zoom = server->record({"--record", "--device=mic"}, "zoom").processId();
    EXPECT_EQ(ask(), MicUsage::Pids{zoom}) << "recording what plays is not using the microphone";
    EXPECT_EQ(ProcProcesses().application(zoom), (ProcessApplication{"us.zoom.xos", "Zoom", true}));
}

TEST_F(PulseMicUsageTest, AServerGoneIsAQuestionUnansweredUntilItIsBack) {
    ASSERT_EQ(ask(), MicUsage::Pids{});
    // It is asked twice after the stop to show that an unanswered question leaves nothing stuck.
    // Once the server starts again, the same usage object answers.
    server->stop();
    EXPECT_EQ(ask(), std::nullopt);
    EXPECT_EQ(ask(), std::nullopt);

    ASSERT_TRUE(server->start());
    const qint64 recorder = server->record({"--record", "--device=mic"}).processId();
    EXPECT_EQ(ask(), MicUsage::Pids{recorder});
}

TEST_F(PulseMicUsageTest, AServerThatDoesNotAnswerIsAQuestionUnanswered) {
    ASSERT_EQ(ask(), MicUsage::Pids{});
    ::kill(static_cast<pid_t>(server->serverPid()), SIGSTOP);
    // SIGSTOP freezes the server, so its socket stays open but nothing replies. The answer must
    // come back as nullopt instead of hanging, and SIGCONT resumes the server before the fixture
    // tears down.
    EXPECT_EQ(ask(), std::nullopt);
    ::kill(static_cast<pid_t>(server->serverPid()), SIGCONT);
}

}  // namespace
