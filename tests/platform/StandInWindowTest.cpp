#include "platform/standin/StandInWindow.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

class StandInWindowTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "platform_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    template <class T>
    T* child(const char* name) {
        return window.findChild<T*>(name);
    }

    VirtualScheduler scheduler;
    StandInRecorder recorder{scheduler, TELLHAVEN_STANDIN_BUNDLE};
    StandInWindow window{recorder};
};

TEST_F(StandInWindowTest, FollowsTheRecorderAndOperatesIt) {
    EXPECT_FALSE(window.isVisible());
    recorder.open(false);
    recorder.addRecording("Memo", "14 Mar 2026 at 09:00", "0:05");
    QApplication::processEvents();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(child<QListWidget>("rows")->count(), 1);
    EXPECT_FALSE(child<QPushButton>("delete")->isEnabled());

    child<QPushButton>("record")->click();
    QApplication::processEvents();
    EXPECT_EQ(recorder.state(), StandInRecorder::State::recording);
    EXPECT_EQ(child<QLabel>("title")->text(), "Title: New Recording");
    EXPECT_FALSE(child<QPushButton>("record")->isEnabled());

    child<QPushButton>("pauseResume")->click();
    QApplication::processEvents();
    EXPECT_EQ(child<QPushButton>("pauseResume")->text(), "Resume");
    child<QPushButton>("done")->click();
    QApplication::processEvents();
    EXPECT_EQ(child<QListWidget>("rows")->count(), 2);
    EXPECT_EQ(child<QListWidget>("rows")->currentItem()->text(), recorder.rowDescriptions().front());

    child<QPushButton>("delete")->click();
    window.close();
    QApplication::processEvents();
    EXPECT_EQ(recorder.recordings().size(), 1u);
    EXPECT_EQ(recorder.windowCount(), 0);
    EXPECT_TRUE(recorder.isRunning());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
