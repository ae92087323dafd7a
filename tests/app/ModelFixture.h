#pragma once

#include "app/AlertSound.h"
#include "app/AppModel.h"
#include "app/Prefs.h"
#include "automation/TranscriptFiles.h"
#include "services/AudioMeter.h"
#include "services/DockBouncer.h"
#include "services/GlobalHotkey.h"
#include "services/Notifier.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"
#include "support/FakeDock.h"
#include "support/FakeHotKeys.h"
#include "support/FakeModelServices.h"
#include "support/FakeNotifications.h"
#include "support/FakePermissions.h"
#include "support/MemoryPreferences.h"
#include "support/FakeSounds.h"
#include "support/QtPrinters.h"
#include "support/ScriptedAudioInput.h"
#include "support/ScriptedNewFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tellhaven {

// The model on virtual time with the real engine driving the stand-in recorder; every other
// service is a fake, or runs over fakes of the desktop. The defaults are registered and the panel
// adopted, as at launch.
class ModelFixture : public EngineFixture {
public:
    StandInAccessibility& accessibility = ax;
    MemoryPreferences preferences{scheduler.main()};
    // Transcripts go to a folder of the test's own, never to the user's Downloads.
    QTemporaryDir transcriptsFolder;
    ScriptedNewFiles newFiles;
    TranscriptFiles transcripts{{scheduler, preferences, dates, newFiles}};
    FakePermissions permissions;
    FakeAppActivation activation;
    ScriptedAudioInput microphone;
    AudioMeter meter{scheduler, permissions, microphone};
    FakeCallWatcher callWatcher;
    FakeDock desktopDock{scheduler};
    DockBouncer dock{scheduler, desktopDock, activation};
    FakeStartPrompt startPrompt;
    FakeMicWatcher micWatcher;
    FakeCalendarWatcher calendarWatcher;
    FakeNotifications notifications;
    Notifier notifier{scheduler, notifications};
    FakeSounds sounds;
    AlertSound alertSound{sounds};
    FakeHotKeys hotKeys;
    GlobalHotkey hotkey{scheduler, hotKeys};
    FakeUpdateController updates;
    FakeMenuBar* menuBar = nullptr;
    int menuBarsMade = 0;
    std::shared_ptr<FakePanelWindow> panel = std::make_shared<FakePanelWindow>();

    AppModel model{{scheduler, preferences, accessibility, permissions, workspace, activation, diagnostics, engine,
                    meter, callWatcher, dock, startPrompt, micWatcher, calendarWatcher, notifier, alertSound, hotkey,
                    updates, transcripts,
                    [this](AppModel&) {
                        ++menuBarsMade;
                        auto made = std::make_unique<FakeMenuBar>();
                        menuBar = made.get();
                        return made;
                    }}};

    ModelFixture() {
        microphoneGranted = [this] { return model.microphoneGranted(); };
        Prefs::registerDefaults(preferences);
        preferences.setValue("transcriptFolder", transcriptsFolder.path());
        scheduler.runUntilIdle();  // that write is heard before the model starts observing
        model.adopt(panel);
    }

    void launchRecorder() {
        recorder.open(false);
        scheduler.runUntilIdle();
    }

    // Every tick ends by refreshing the menu-bar item, so the refreshes count the ticks.
    int ticks() const { return menuBar ? menuBar->refreshes : 0; }

    // Moves time on until `n` more ticks have ended.
    void runTicks(int n) {
        const int target = ticks() + n;
        for (int step = 0; step < 1000 && ticks() < target; ++step) scheduler.advanceBy(seconds(0.05));
        ASSERT_GE(ticks(), target) << "the ticks never came";
    }

    // Moves time on in small steps until `done` holds, for at most `limit` seconds.
    bool waitUntil(const std::function<bool()>& done, double limit = 10) {
        for (double waited = 0; !done() && waited < limit; waited += 0.05) scheduler.advanceBy(seconds(0.05));
        return done();
    }

    void advance(double secs) { scheduler.advanceBy(seconds(secs)); }

    const AppModel::Phase& phase() const { return model.phase(); }
    QString recordingTitle() const { return phase().recording() ? phase().recording()->title : "(not recording)"; }
    QString namingTitle() const { return phase().naming() ? phase().naming()->oldTitle : "(not naming)"; }
    QString noticeText() const { return model.notice().value_or("(none)"); }

    // A recording begun through the model's own start command, already seen by a tick.
    void startThroughModel() {
        model.startRecording();
        scheduler.runUntilIdle();
        ASSERT_TRUE(phase().recording()) << "the start was not seen";
    }
};

// A table of cases, each on a fresh model and recorder.
template <class Case>
class ModelCaseTest : public ModelFixture, public ::testing::WithParamInterface<Case> {
protected:
    ModelCaseTest() { launchRecorder(); }
};

}  // namespace tellhaven
