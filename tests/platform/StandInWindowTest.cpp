#include "platform/standin/StandInWindow.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

using namespace tellhaven;

namespace {

class StandInWindowTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        // QApplication keeps the argc and argv it is given, so they are static and outlive it; the
        // application is made once per process and reused by later suites.
        static int argc = 1;
        static char name[] = "platform_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    template <class T>
    T* child(const char* name) {
        // Returns null when no child has that object name, so the callers' dereferences rely on
        // the window having built these widgets.
        return window.findChild<T*>(name);
    }
    QListWidget* list() { return child<QListWidget>("rows"); }
    QLineEdit* titleField() { return child<QLineEdit>("title"); }

    // The list as the window shows it, top first.
    QStringList shownRows() {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i) texts << list()->item(i)->text();
        return texts;
    }
    std::vector<QListWidgetItem*> items() {
        std::vector<QListWidgetItem*> found;
        for (int i = 0; i < list()->count(); ++i) found.push_back(list()->item(i));
        return found;
    }

    // The user clicks into the title field, types `text` over it and, when `commit`, presses Return.
    void typeTitle(const QString& text, bool commit = true) {
        // Activating the window and processing events first lets setFocus take effect before the
        // keys are sent.
        window.activateWindow();
        QApplication::processEvents();
        titleField()->setFocus();
        // Selecting all makes the first typed character replace the old title.
        titleField()->selectAll();
        for (QChar c : text) {
            // The character is carried in the event's text; the key code is left unknown.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // sendEvent delivers at once, so each character is in the field before the next one is
            // sent.
            QApplication::sendEvent(titleField(), &press);
        }
        // Without Return the text stays in the field uncommitted.
        if (commit) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(titleField(), &enter);
        }
        QApplication::processEvents();
    }

    VirtualScheduler scheduler;
    StandInRecorder recorder{scheduler, TELLHAVEN_STANDIN_BUNDLE};
    // Members are built in order and destroyed in reverse, so the window goes before the recorder
    // it watches.
    StandInWindow window{recorder};
};

TEST_F(StandInWindowTest, FollowsTheRecorderAndOperatesIt) {
    // The window stays hidden until the recorder opens.
    EXPECT_FALSE(window.isVisible());
    recorder.open(false);
    recorder.addRecording("Memo", "14 Mar 2026 at 09:00", "0:05");
    QApplication::processEvents();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(list()->count(), 1);
    // Nothing is shown yet, so Delete and the title field are disabled.
    EXPECT_FALSE(child<QPushButton>("delete")->isEnabled());
    EXPECT_FALSE(titleField()->isEnabled());

    child<QPushButton>("record")->click();
    QApplication::processEvents();
    // The click changes the state without the clock being advanced.
    EXPECT_EQ(recorder.state(), StandInRecorder::State::recording);
    EXPECT_EQ(titleField()->text(), "New Recording");
    // Record is disabled while a recording runs.
    EXPECT_FALSE(child<QPushButton>("record")->isEnabled());

    child<QPushButton>("pauseResume")->click();
    QApplication::processEvents();
    EXPECT_EQ(child<QPushButton>("pauseResume")->text(), "Resume");
    child<QPushButton>("done")->click();
    QApplication::processEvents();
    EXPECT_EQ(list()->count(), 2);
    // The finished recording becomes the current item, at the top of the list.
    EXPECT_EQ(list()->currentItem()->text(), recorder.rowDescriptions().front());

    child<QPushButton>("delete")->click();
    // Closing the window does not quit: the recorder runs on with no windows, and the delete
    // before it removed one of the two recordings.
    window.close();
    QApplication::processEvents();
    EXPECT_EQ(recorder.recordings().size(), 1u);
    EXPECT_EQ(recorder.windowCount(), 0);
    EXPECT_TRUE(recorder.isRunning());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(StandInWindowTest, RowsChangeInPlace) {
    recorder.open(false);
    const auto a = recorder.addRecording("A", "12 Mar 2026 at 08:00", "0:10");
    const auto b = recorder.addRecording("B", "13 Mar 2026 at 08:00", "0:20");
    recorder.addRecording("C", "14 Mar 2026 at 08:00", "0:30");
    QApplication::processEvents();
    const auto before = items();
    ASSERT_EQ(before.size(), 3u);

    recorder.retitle(b, "Bee");
    QApplication::processEvents();
    // Retitling keeps the same item objects; only their text changes.
    EXPECT_EQ(items(), before);
    EXPECT_EQ(shownRows(), recorder.rowDescriptions());

    recorder.addRecording("D", "15 Mar 2026 at 08:00", "0:40");
    QApplication::processEvents();
    // A new recording adds one item at the top and keeps the old ones below it.
    EXPECT_EQ(items(), (std::vector{items().front(), before[0], before[1], before[2]}));
    EXPECT_EQ(shownRows(), recorder.rowDescriptions());

    recorder.select(a);
    recorder.deleteShown();
    QApplication::processEvents();
    // A was at the bottom, so before[2] goes and the rest stay.
    EXPECT_EQ(items(), (std::vector{items().front(), before[0], before[1]}));
    EXPECT_EQ(shownRows(), recorder.rowDescriptions());
    // After deleting the shown recording no item is current.
    EXPECT_EQ(list()->currentItem(), nullptr);
}

struct RetitleCase {
    const char* name;
    bool recording;
    QString typed;
    QString title;  // of the recording afterwards
};

class StandInWindowRetitle : public StandInWindowTest, public ::testing::WithParamInterface<RetitleCase> {};

TEST_P(StandInWindowRetitle, ReturnInTheTitleFieldRetitlesTheShownRecording) {
    recorder.open(false);
    recorder.addRecording("Older", "13 Mar 2026 at 08:00", "0:20");
    recorder.select(recorder.addRecording("Memo", "14 Mar 2026 at 08:00", "0:30"));
    // In the recording case the shown recording is the one in progress, three seconds in.
    if (GetParam().recording) {
        recorder.record();
        scheduler.advanceBy(seconds(3));
    }
    QApplication::processEvents();

    typeTitle(GetParam().typed);

    // Taken before done(), so in the recording case it is the serial of the recording in progress,
    // which becomes the newest after done().
    const auto shown = recorder.shownSerial();
    if (GetParam().recording) recorder.done();
    QApplication::processEvents();
    const auto recordings = recorder.recordings();
    EXPECT_EQ(recordings.front().serial, shown);
    EXPECT_EQ(recordings.front().title, GetParam().title);
    // The older recording keeps its title in every case.
    EXPECT_EQ(recordings.back().title, "Older");
    // The field ends showing the recording's title, so a refused blank entry reverts to Memo.
    EXPECT_EQ(titleField()->text(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandInWindowRetitle,
                         ::testing::Values(RetitleCase{"shown", false, "Weekly sync", "Weekly sync"},
                                           RetitleCase{"stillRecording", true, "Standup", "Standup"},
                                           RetitleCase{"blankKeepsTheTitle", false, "  ", "Memo"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInWindowTest, WhatTheUserTypesStaysUntilReturnWhileTheRecorderChanges) {
    recorder.open(false);
    const auto memo = recorder.addRecording("Memo", "14 Mar 2026 at 08:00", "0:30");
    recorder.select(memo);
    QApplication::processEvents();

    typeTitle("Half", false);
    recorder.addRecording("Newer", "15 Mar 2026 at 08:00", "0:10");
    QApplication::processEvents();
    // A recording added meanwhile does not overwrite the typed text.
    EXPECT_EQ(titleField()->text(), "Half");

    // Another recording shown: the half-typed title was for the one before.
    recorder.select(recorder.recordings().front().serial);
    QApplication::processEvents();
    EXPECT_EQ(titleField()->text(), "Newer");
    // Memo keeps its title because Return was never pressed.
    EXPECT_EQ(recorder.recordings().back().title, "Memo");
}

TEST_F(StandInWindowTest, ALongTitleIsElidedAndTheWindowKeepsItsSize) {
    recorder.open(false);
    const auto memo = recorder.addRecording("Memo", "14 Mar 2026 at 08:00", "0:30");
    recorder.select(memo);
    QApplication::processEvents();
    const QSize size = window.size();
    const QSize smallest = window.minimumSizeHint();

    // 300 characters, far wider than the window.
    recorder.retitle(memo, QString(300, 'W'));
    QApplication::processEvents();
    EXPECT_EQ(window.size(), size);
    EXPECT_EQ(window.minimumSizeHint(), smallest) << "it could not shrink back";
    EXPECT_LE(window.frameGeometry().width(), window.screen()->availableGeometry().width());
    // The row fits inside the viewport, though its text still holds the full description.
    EXPECT_LE(list()->visualItemRect(list()->item(0)).width(), list()->viewport()->width());
    EXPECT_EQ(list()->item(0)->text(), recorder.rowDescriptions().front());
}

TEST_F(StandInWindowTest, BroughtForwardItIsRestoredFromTheDock) {
    recorder.open(false);
    QApplication::processEvents();
    window.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(window.isMinimized());

    // Opening with true brings the window forward, which undoes the minimise.
    recorder.open(true);
    QApplication::processEvents();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
