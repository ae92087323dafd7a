// The recorder panel looks the same as the pictures under reference/, light and dark, in each
// phase and at several frame times, give or take a little rounding. Each picture shows the whole
// panel as drawn at that frame, every animation but the ring's having ended. The offer card is
// held to its pictures the same way.
//
// After a change meant to alter the drawing, TELLHAVEN_WRITE_REFERENCES=1 writes them anew.
#include "panels/FrameClock.h"
#include "panels/RecorderPanel.h"
#include "panels/RecorderPanelController.h"
#include "panels/StartPromptView.h"
#include "panels/Theme.h"

#include "FakeCompositing.h"
#include "FakeDesktops.h"
#include "app/ModelFixture.h"
#include "support/ReferencePicture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace tellhaven;
using Theme::Appearance;

namespace {

std::vector<float> sampleLevels() {
    std::vector<float> levels(48);
    for (int k = 0; k < 48; ++k) levels[k] = float(std::pow(std::abs(std::sin(k * 0.37) * std::cos(k * 0.11)), 1.5));
    return levels;
}

class ReferencePictures : public ModelFixture, public ::testing::WithParamInterface<Appearance> {
protected:
    void SetUp() override {
        // A caret that blinks on Qt's own timer would show or not as the machine's speed decides.
        flashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        preferences.setValue("appearance", GetParam() == Appearance::dark ? "dark" : "light");
        controller_ = std::make_unique<RecorderPanelController>(model, preferences, scheduler, frames_, compositing_, desktops_);
        advance(1);
    }
    void TearDown() override {
        controller_.reset();
        QApplication::setCursorFlashTime(flashTime_);
    }

    RecorderPanel& panel() { return controller_->panel(); }
    QLineEdit& nameField() { return *panel().findChild<QLineEdit*>(); }

    void beginRecording() {
        model.phase.set(AppModel::Phase::recording("Memo", scheduler.wallNow()));
        meter.isListening.set(true);
        meter.levels.set(sampleLevels());
        recordingStart_ = scheduler.now();
    }
    // Moves time on to `secs` after the recording began.
    void advanceToRecording(double secs) { scheduler.advanceBy(recordingStart_ + seconds(secs) - scheduler.now()); }

    void expectPicture(const QString& name) { expectPicture(name, panel()); }
    void expectPicture(const QString& name, QWidget& shown) {
        expectLikeReference(shown.grab().toImage(),
                            QDir(TELLHAVEN_PANEL_REFERENCES)
                                .filePath(name + (GetParam() == Appearance::dark ? "-dark.png" : "-light.png")));
    }

private:
    FrameClock frames_{scheduler};
    FakeCompositing compositing_;
    FakeDesktops desktops_;
    std::unique_ptr<RecorderPanelController> controller_;
    Instant recordingStart_{};
    int flashTime_ = 0;
};

TEST_P(ReferencePictures, Idle) { expectPicture("idle"); }

TEST_P(ReferencePictures, RecordingWithLevelsAsTheRingTurns) {
    beginRecording();
    for (double at : {1.0, 1.7, 4.3}) {
        advanceToRecording(at);
        expectPicture(QString("recording-%1s").arg(at, 0, 'f', 1));
    }
}

TEST_P(ReferencePictures, NamingWithTheCaretOnAndOff) {
    model.phase.set(AppModel::Phase::naming("Memo", 84));
    model.nameText.set("Team standup");
    panel().makeKeyAndOrderFront();
    QApplication::processEvents();
    advance(1);
    ASSERT_TRUE(nameField().hasFocus());
    expectPicture("naming-caret-on");
    // The caret between two blinks draws nothing, as does a field without the focus.
    nameField().clearFocus();
    expectPicture("naming-caret-off");
}

TEST_P(ReferencePictures, NamingAfterACallInTheWarmYellowOfTheHint) {
    model.phase.set(AppModel::Phase::naming("Memo", 84));
    model.callHint.set(true);
    advance(1);
    expectPicture("naming-call-hint");
}

// The offer card as it stands, and with "Not now" held down: still the card's own colours.
TEST_P(ReferencePictures, TheOfferCardAndItsNotNowButtonHeldDown) {
    const StartPromptController::Prompt prompt{"mic.fill",
                                               "Zoom is using your microphone",
                                               "Record this call with Voice Memos? Get everyone's OK first.",
                                               StartPromptController::Never{"us.zoom.xos", "Zoom"},
                                               "Record",
                                               std::nullopt};
    StartPromptView card(prompt, GetParam(), [] {}, [] {}, [](const QString&) {});
    card.setAttribute(Qt::WA_TranslucentBackground);
    card.show();
    expectPicture("offer-card", card);
    auto* notNow = card.findChild<QToolButton*>("notNow");
    ASSERT_NE(notNow, nullptr);
    notNow->setDown(true);
    expectPicture("offer-card-not-now-pressed", card);
}

INSTANTIATE_TEST_SUITE_P(Appearances, ReferencePictures, ::testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return info.param == Appearance::dark ? "dark" : "light"; });

}  // namespace
