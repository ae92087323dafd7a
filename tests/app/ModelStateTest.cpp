/*
 * Checks that the model tells observers about a watched property only when its value really
 * changes. The fixture launches the recorder, then subscribes one counter per property name, so
 * notifications from model.start() onward are counted. Each test drives the model through
 * scheduler ticks or direct sets and compares the per-name counts.
 */
#include "ModelFixture.h"

#include <map>
#include <string>

using namespace tellhaven;

namespace {

// Counts the notifications of every property a view can observe.
class ModelStateTest : public ModelFixture {
protected:
    ModelStateTest() {
        launchRecorder();
        watch("phase", model.phase);
        watch("accessibilityGranted", model.accessibilityGranted);
        watch("microphoneGranted", model.microphoneGranted);
        watch("isStarting", model.isStarting);
        watch("notice", model.notice);
        watch("callHint", model.callHint);
        watch("isPaused", model.isPaused);
        watch("alert", model.alert);
        watch("hotkeyProblem", model.hotkeyProblem);
        watch("namingStatus", model.namingStatus);
        watch("nameText", model.nameText);
        watch("confirmingDelete", model.confirmingDelete);
        watch("settingsScrollRequest", model.settingsScrollRequest);
    }

    template <class T>
    void watch(const std::string& name, Observed<T>& property) {
        // The map counts notifications by property name. A property that was never told has no key
        // at all, so the expected maps list only the properties that changed.
        observations.push_back(property.observe([this, name] { ++told[name]; }));
    }

    std::map<std::string, int> told;
    std::vector<Subscription> observations;
};

TEST_F(ModelStateTest, OnlyRealChangesAreTold) {
    model.start();
    runTicks(3);
    EXPECT_EQ(told, (std::map<std::string, int>{})) << "idle ticks told of changes";

    recorder.record();
    runTicks(1);
    EXPECT_EQ(told, (std::map<std::string, int>{{"phase", 1}}));

    // After the denial, only microphoneGranted gains a count, and phase keeps its single earlier
    // notification.
    permissions.microphoneStatus = PermissionStatus::denied;
    runTicks(2);
    EXPECT_EQ(told, (std::map<std::string, int>{{"phase", 1}, {"microphoneGranted", 1}}));
}

TEST_F(ModelStateTest, TwoScrollRequestsForOneSectionAreBothTold) {
    // Each request carries a fresh QUuid, so the two values differ even though the section is the
    // same, and both are told.
    model.settingsScrollRequest.set(AppModel::SettingsScroll{"diagnostics", QUuid::createUuid()});
    model.settingsScrollRequest.set(AppModel::SettingsScroll{"diagnostics", QUuid::createUuid()});
    EXPECT_EQ(told["settingsScrollRequest"], 2);
}

}  // namespace
