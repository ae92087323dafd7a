// Renders each drawn component, light and dark, into the folder named by TELLHAVEN_PICTURES,
// to be looked at; without it there is nothing to do.
#include "panels/CountdownText.h"
#include "panels/Glyphs.h"
#include "panels/LogoView.h"
#include "panels/RecordButton.h"
#include "panels/RecorderPanel.h"
#include "panels/RecorderPanelController.h"
#include "panels/RingVisualizer.h"
#include "panels/Theme.h"
#include "panels/WaveText.h"

#include "ReferenceDate.h"
#include "FakeCompositing.h"
#include "FakeDesktops.h"
#include "app/ModelFixture.h"
#include "support/VirtualScheduler.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

using namespace tellhaven;
using Theme::Appearance;

namespace {

// A wave begins at an even second; the pictures are taken a little into it.
constexpr double t0 = 800'000'000;

// The panel's background, so that each component is seen where it will stand.
class Backdrop : public QWidget {
public:
    // The backdrop is sized at construction. Components added as its children are painted over its
    // gradient, so a grab shows them on the panel background.
    Backdrop(Appearance appearance, QSize size) : appearance_(appearance) { resize(size); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Theme::backgroundTop.resolved(appearance_));
        gradient.setColorAt(1, Theme::backgroundBottom.resolved(appearance_));
        painter.fillRect(rect(), gradient);
    }

private:
    Appearance appearance_;
};

// Our symbols side by side, with the spinner, in the caption colour.
class GlyphSheet : public QWidget {
public:
    GlyphSheet(Appearance appearance, QWidget* parent) : QWidget(parent), appearance_(appearance) {}

protected:
    void paintEvent(QPaintEvent*) override {
        using Glyph = void (*)(QPainter&, const QRectF&, const QColor&);
        // Seven symbols, each in a 32×32 box every 40 px from x = 8, put the spinner at x = 288,
        // ending at 320 within the 336-px-wide backdrop.
        const Glyph glyphs[] = {Glyphs::microphone, Glyphs::stop,      Glyphs::pause, Glyphs::play,
                                Glyphs::forwardEnd, Glyphs::checkmark, Glyphs::xmark};
        QPainter painter(this);
        const QColor color = Theme::caption.resolved(appearance_);
        double x = 8;
        for (Glyph glyph : glyphs) {
            glyph(painter, QRectF(x, 8, 32, 32), color);
            x += 40;
        }
        // A fixed time, so the spinner is drawn in the same position on every run.
        Glyphs::spinner(painter, QRectF(x, 8, 32, 32), color, t0 + 0.3);
    }

private:
    Appearance appearance_;
};

}  // namespace

namespace tellhaven::Theme {
// Names the appearance in the test's listing.
void PrintTo(Appearance appearance, std::ostream* out) { *out << (appearance == Appearance::dark ? "dark" : "light"); }
}  // namespace tellhaven::Theme

namespace {

std::vector<float> sampleLevels() {
    std::vector<float> levels(48);
    // Gives 48 deterministic levels between 0 and 1: |sin × cos| never exceeds 1, and the power
    // 1.5 keeps the result in range. For example, k = 0 gives 0.
    for (int k = 0; k < 48; ++k) levels[k] = float(std::pow(std::abs(std::sin(k * 0.37) * std::cos(k * 0.11)), 1.5));
    return levels;
}

class Pictures : public ::testing::TestWithParam<Appearance> {
protected:
    void SetUp() override {
        folder_ = qEnvironmentVariable("TELLHAVEN_PICTURES");
        // The test is skipped, not failed, when no folder is given. mkpath also creates missing
        // parent folders, and the assertion stops the test if it cannot.
        if (folder_.isEmpty()) GTEST_SKIP() << "TELLHAVEN_PICTURES is not set";
        ASSERT_TRUE(QDir().mkpath(folder_));
    }

    Appearance appearance() const { return GetParam(); }

    // Shows the backdrop, lets the frames run for `settle`, and saves it under `name`.
    void save(Backdrop& backdrop, const QString& name, Duration settle = Duration(0)) {
        // Showing the backdrop first lets the components follow the frame clock while settle
        // passes. With the default of zero, the grab shows the state at t0.
        backdrop.show();
        scheduler.advanceBy(settle);
        const QString file =
            QDir(folder_).filePath(name + (appearance() == Appearance::dark ? "-dark.png" : "-light.png"));
        EXPECT_TRUE(backdrop.grab().save(file)) << file.toStdString();
    }

    // The scheduler is declared before the clock so that it is built first, since the clock is
    // handed the scheduler at construction.
    VirtualScheduler scheduler{referenceDate(t0)};
    FrameClock clock{scheduler};

private:
    QString folder_;
};

TEST_P(Pictures, RecordButton) {
    struct Form {
        const char* name;
        bool recording;
        bool busy;
    };
    // Each form gets a fresh backdrop and button, so no state carries over between pictures.
    for (const Form& form : {Form{"button-start", false, false}, Form{"button-busy", false, true},
                             Form{"button-stop", true, false}}) {
        Backdrop backdrop(appearance(), {200, 200});
        RecordButton button(clock, &backdrop);
        button.setGeometry(backdrop.rect());
        button.setAppearance(appearance());
        button.setRecording(form.recording);
        button.setBusy(form.busy);
        save(backdrop, form.name);
    }
}

TEST_P(Pictures, RingAroundTheStopButton) {
    struct Scene {
        const char* name;
        std::vector<float> levels;
        bool silent;
    };
    for (const Scene& scene : {Scene{"ring-levels", sampleLevels(), false}, Scene{"ring-empty", {}, false},
                               Scene{"ring-silent", sampleLevels(), true}}) {
        Backdrop backdrop(appearance(), {300, 260});
        RingVisualizer ring(clock, &backdrop);
        ring.setGeometry(backdrop.rect());
        ring.setLevels(scene.levels);
        ring.setSilent(scene.silent);
        // The button is created after the ring, so as the later sibling it is painted over the
        // ring.
        RecordButton button(clock, &backdrop);
        button.setGeometry(backdrop.rect());
        button.setAppearance(appearance());
        button.setRecording(true);
        // The ring is grabbed after a second of frames rather than at its first frame.
        save(backdrop, scene.name, seconds(1));
    }
}

TEST_P(Pictures, CompactRecording) {
    Backdrop backdrop(appearance(), {96, 96});
    RingVisualizer ring(clock, &backdrop);
    ring.setGeometry(backdrop.rect());
    // Ring and button are both scaled by 0.42 to fit the 96×96 compact backdrop.
    ring.setScale(0.42);
    ring.setLevels(sampleLevels());
    RecordButton button(clock, &backdrop);
    button.setGeometry(backdrop.rect());
    button.setScale(0.42);
    button.setAppearance(appearance());
    button.setRecording(true);
    save(backdrop, "compact-recording");
}

TEST_P(Pictures, WaveText) {
    Backdrop backdrop(appearance(), {220, 40});
    WaveText wave(clock, "Still recording?", 15, 2.0, 0.34, 0.045, &backdrop);
    wave.setAppearance(appearance());
    wave.setGeometry(backdrop.rect());
    // The grab happens 0.3 s after t0, a little into the wave that begins at that even second.
    save(backdrop, "wave-text", seconds(0.3));
}

TEST_P(Pictures, CountdownTextAtTheTopOfAPulse) {
    Backdrop backdrop(appearance(), {220, 48});
    CountdownText countdown(clock, referenceDate(t0 + 12.5), QColor::fromRgbF(0.96f, 0.30f, 0.36f), 16, &backdrop);
    countdown.setGeometry(backdrop.rect());
    // After 0.25 s, 12.25 s remain, which shows as 13s at rate 1, where phase 0.25 is the top of
    // the pulse.
    save(backdrop, "countdown", seconds(0.25));
}

TEST_P(Pictures, LogoAndGlyphs) {
    {
        Backdrop backdrop(appearance(), {220, 60});
        LogoView logo(&backdrop);
        logo.setAppearance(appearance());
        // The logo is placed at its preferred size, offset from the corner.
        logo.setGeometry(QRect(QPoint(18, 4), logo.sizeHint()));
        save(backdrop, "logo");
    }
    {
        // 336 px fits the seven glyphs and the spinner that GlyphSheet draws.
        Backdrop backdrop(appearance(), {336, 48});
        GlyphSheet sheet(appearance(), &backdrop);
        sheet.setGeometry(backdrop.rect());
        save(backdrop, "glyphs");
    }
}

// The whole recorder panel over the model, in each phase.
class PanelPictures : public ModelFixture, public ::testing::WithParamInterface<Appearance> {
protected:
    void SetUp() override {
        folder_ = qEnvironmentVariable("TELLHAVEN_PICTURES");
        if (folder_.isEmpty()) GTEST_SKIP() << "TELLHAVEN_PICTURES is not set";
        ASSERT_TRUE(QDir().mkpath(folder_));
        // The appearance is stored before the controller is built, so the panel is made with it.
        preferences.setValue("appearance", GetParam() == Appearance::dark ? "dark" : "light");
        // The controller is built here, after the fixture, from members declared before
        // controller_. Being declared later, controller_ is destroyed before the clock,
        // compositing and desktops it was given.
        controller_ = std::make_unique<RecorderPanelController>(model, preferences, scheduler, frames_, compositing_, desktops_);
    }

    // Lets every animation end, then saves the panel under `name`.
    void save(const QString& name) {
        advance(1.2);
        const QString file =
            QDir(folder_).filePath(name + (GetParam() == Appearance::dark ? "-dark.png" : "-light.png"));
        EXPECT_TRUE(controller_->panel().grab().save(file)) << file.toStdString();
    }

private:
    FrameClock frames_{scheduler};
    FakeCompositing compositing_;
    FakeDesktops desktops_;
    std::unique_ptr<RecorderPanelController> controller_;
    QString folder_;
};

TEST_P(PanelPictures, EachPhase) {
    save("panel-idle");

    // Recording starts now, so 83 s later the panel shows that much elapsed, before save adds its
    // own 1.2 s.
    model.phase.set(AppModel::Phase::recording("Memo", scheduler.wallNow()));
    meter.isListening.set(true);
    meter.levels.set(sampleLevels());
    advance(83);
    save("panel-recording");

    // Pausing is set on top of the recording phase rather than replacing it.
    model.isPaused.set(true);
    save("panel-paused");

    model.phase.set(AppModel::Phase::naming("Memo", 84));
    save("panel-naming");
    model.nameText.set("Team standup");
    model.confirmingDelete.set(true);
    save("panel-naming-armed");
}

TEST_P(PanelPictures, CompactViews) {
    // All three compact preferences are set before any save, so every later picture uses the
    // compact views.
    for (const char* key : {"compactStandby", "compactRecording", "compactNaming"}) preferences.setValue(key, true);
    save("compact-standby");
    // Withdrawn accessibility permission is pictured as the badge, then restored for the remaining
    // scenes.
    model.accessibilityGranted.set(false);
    save("compact-standby-badge");
    model.accessibilityGranted.set(true);

    using Alert = AppModel::RecordingAlert;
    meter.isListening.set(true);
    meter.levels.set(sampleLevels());
    struct Scene {
        const char* name;
        double elapsed;
        std::optional<Alert> alert;
    };
    for (const Scene& scene :
         {Scene{"compact-15min", 900, {}}, Scene{"compact-1h15min", 4500, {}},
          Scene{"compact-reminder", 900, Alert{Alert::StillRecording{"No sound"}}},
          Scene{"compact-countdown-15s", 900, Alert{Alert::AutoStop{scheduler.wallNow().addSecs(16)}}}}) {
        // Clearing the alert before the phase changes keeps the previous scene's alert away from
        // the new recording. The scene's own alert is set afterwards.
        model.alert.set(std::nullopt);
        // Starting the recording elapsed seconds before now pictures 900 s as 15 min and 4500 s as
        // 1 h 15 min, before save adds its own 1.2 s.
        model.phase.set(AppModel::Phase::recording("Memo", scheduler.wallNow().addMSecs(qint64(-scene.elapsed * 1000))));
        model.alert.set(scene.alert);
        save(scene.name);
    }
    model.alert.set(std::nullopt);
    // A notice over a paused recording, cleared after its picture so the naming scenes are shown
    // without it.
    model.notice.set("Voice Memos is not running");
    model.isPaused.set(true);
    save("compact-paused-notice");
    model.notice.set(std::nullopt);

    model.phase.set(AppModel::Phase::naming("Memo", 84));
    // The call hint is shown with the empty name, then turned off for the armed picture.
    model.callHint.set(true);
    save("compact-naming");
    model.nameText.set("Team standup");
    model.callHint.set(false);
    model.confirmingDelete.set(true);
    save("compact-naming-armed");
}

// The name generator appends dark or light to each test name, matching the file suffixes.
INSTANTIATE_TEST_SUITE_P(Appearances, PanelPictures, ::testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return info.param == Appearance::dark ? "dark" : "light"; });

INSTANTIATE_TEST_SUITE_P(Appearances, Pictures, ::testing::Values(Appearance::light, Appearance::dark),
                         [](const auto& info) { return info.param == Appearance::dark ? "dark" : "light"; });

}  // namespace
