#include "platform/linux/PulseAudioInput.h"
#include "support/PrivateSoundServer.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

using namespace tellhaven;

namespace {

enum class Heard { nothing, silence, tone };

class PulseAudioInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateSoundServer::installed()) GTEST_SKIP() << "pulseaudio is not installed";
        ensureApplication();
        server = std::make_unique<PrivateSoundServer>();
        ASSERT_TRUE(server->started()) << "the sound server did not start";
        input = std::make_unique<PulseAudioInput>(server->address());
    }
    void TearDown() override {
        if (input) input->stop();
    }

    AudioInput::BufferHandler recorder() {
        return [this](std::span<const float> samples) {
            double sum = 0;
            for (float sample : samples) sum += double(sample) * sample;
            const double rms = samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
            std::lock_guard lock(mutex_);
            // Each hand-over wakes the main thread: a delivery is never less than asked for.
            constexpr std::size_t delivery = PulseAudioInput::buffersPerDelivery * AudioInput::framesPerBuffer;
            if (samples.size() % AudioInput::framesPerBuffer != 0 || samples.size() < delivery) wholeBuffers_ = false;
            // The tone source plays at -9 dBFS; the silent one gives exact zeros.
            last_ = rms == 0 ? Heard::silence : rms > 0.2 ? Heard::tone : Heard::nothing;
            changed_.notify_all();
        };
    }

    // Whether deliveries come to read as `wanted` within 10 s.
    bool comesToHear(Heard wanted) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return last_ == wanted; });
    }
    bool deliveredWholeBuffers() {
        std::lock_guard lock(mutex_);
        return wholeBuffers_;
    }

    std::unique_ptr<PrivateSoundServer> server;
    std::unique_ptr<PulseAudioInput> input;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    Heard last_ = Heard::nothing;
    bool wholeBuffers_ = true;
};

// The default is the second source, set before the start; a user then picks the other one and
// back while the stream runs.
TEST_F(PulseAudioInputTest, RecordsFromTheDefaultSourceAndFollowsItWhenItChanges) {
    ASSERT_TRUE(server->setDefaultSource("tone"));
    ASSERT_TRUE(input->start(recorder()));
    EXPECT_TRUE(comesToHear(Heard::tone)) << "not opened on the default source";
    ASSERT_TRUE(server->setDefaultSource("mic"));
    EXPECT_TRUE(comesToHear(Heard::silence)) << "stayed on the old default";
    ASSERT_TRUE(server->setDefaultSource("tone"));
    EXPECT_TRUE(comesToHear(Heard::tone)) << "did not come back";
    EXPECT_TRUE(deliveredWholeBuffers());
}

TEST_F(PulseAudioInputTest, StartsAgainAfterAStopAndFailsWithoutAServer) {
    ASSERT_TRUE(server->setDefaultSource("tone"));
    ASSERT_TRUE(input->start(recorder()));
    input->stop();
    ASSERT_TRUE(input->start(recorder()));
    EXPECT_TRUE(comesToHear(Heard::tone));
    input->stop();

    server->stop();
    EXPECT_FALSE(input->start(recorder()));
}

}  // namespace
